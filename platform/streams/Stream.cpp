/*
 * Turns partial transfers into exact ones for any stream, and gives the memory stream its reads
 * and writes, which share one position.
 */
#include "platform/streams/Stream.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstring>

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const std::int64_t got = Read(out, count);
        // Without this, a stream that gives nothing would loop forever; bytes already read stay
        // consumed.
        if (got <= 0)
            throw EReadError(msg::StreamReadError);
        out += got;
        count -= got;
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        const std::int64_t taken = Write(in, count);
        if (taken <= 0)
            throw EWriteError(msg::StreamWriteError);
        in += taken;
        count -= taken;
    }
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    const std::int64_t available = Size() - position_;
    const std::int64_t n = std::min(count, available);
    // Negative when the position lies beyond the end.
    if (n <= 0)
        return 0;
    std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t n = count;
    // With a limit of 10 and position 8, a write of 5 takes 2; the next takes none, so WriteBuffer
    // fails.
    if (sizeLimit_ >= 0)
        n = std::min(n, sizeLimit_ - position_);
    if (n <= 0)
        return 0;
    const std::int64_t end = position_ + n;
    // Growing zero-fills any gap: size 4, position 6 leaves bytes 4 and 5 zero.
    if (end > Size())
        bytes_.resize(static_cast<std::size_t>(end));
    std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(n));
    position_ = end;
    return n;
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}
