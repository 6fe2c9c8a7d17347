/*
 * Serves reads and writes at a position kept here, through two buffers over one descriptor: the
 * locked file itself when reading, the replacement's new file when writing. Calls to the system
 * carry explicit offsets, so the descriptor's own offset plays no part. The buffers never hold
 * valid bytes together, since a read first flushes pending writes and a write drops what was read
 * ahead. A failed write sets a lasting flag that refuses further writes and makes Commit throw.
 */
#include "platform/streams/FileStream.h"

#include "platform/core/Exceptions.h"
#include "platform/streams/AtomicReplace.h"
#include "platform/streams/LockedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Large enough that a save of thousands of tiles takes a handful of system calls, small
// enough not to matter beside the window.
constexpr std::int64_t kBufferSize = 64 * 1024;

} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName)
{
    if (mode == TFileMode::fmOpenRead) {
        reading_ = std::make_unique<TLockedFile>();
        // If opening throws, the stream's destructor does not run, but the members already built
        // are destroyed and let go of what they hold.
        if (!reading_->Open(fileName_, TLockedFile::Access::Read))
            throw EFOpenError(Format(msg::FileOpenError, {fileName_}));
        fd_ = reading_->Fd();
        size_ = reading_->SizeWhenLocked();
    } else {
        replace_ = std::make_unique<TAtomicReplace>();
        if (!replace_->Begin(fileName_))
            throw EFCreateError(Format(msg::FileCreateError, {fileName_}));
        fd_ = replace_->Fd();
    }
}

// Defined here because the owned types are complete only in this file. Bytes still in the write
// buffer are dropped, not flushed.
TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // Bytes still in the write buffer must reach the file before it is read.
    if (!writeBuffer_.empty() && !FlushWrites())
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t served = 0;
    while (count > 0) {
        // A miss only fills the buffer; the next round copies from it. Asking for 100 bytes of a
        // 40-byte file copies 40, then meets the end and returns 40.
        if (position_ >= readStart_ && position_ < readStart_ + readLength_) {
            const std::int64_t n = std::min(count, readStart_ + readLength_ - position_);
            std::memcpy(out, readBuffer_.data() + (position_ - readStart_), static_cast<std::size_t>(n));
            out += n;
            count -= n;
            served += n;
            position_ += n;
            continue;
        }
        // A request of a full buffer or more goes straight to the caller's memory, saving a copy.
        const bool direct = count >= kBufferSize;
        if (!direct && readBuffer_.empty())
            readBuffer_.resize(kBufferSize);
        ssize_t got;
        do
            got = direct ? ::pread(fd_, out, static_cast<std::size_t>(count), position_)
                         : ::pread(fd_, readBuffer_.data(), kBufferSize, position_);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            break; // the end of the file, or an error: the caller learns it from the count
        if (direct) {
            out += got;
            count -= got;
            served += got;
            position_ += got;
        } else {
            readStart_ = position_;
            readLength_ = got;
        }
    }
    return served;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    if (!replace_ || replace_->Committed() || failed_ || count <= 0)
        return 0;
    readLength_ = 0; // what was read ahead may be overwritten now
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const auto pending = static_cast<std::int64_t>(writeBuffer_.size());
    // The buffer holds one contiguous run, so a jump in position or an overflow flushes it first:
    // 65000 pending plus 1000 more exceeds 65536.
    if (pending > 0 && (position_ != writeStart_ + pending || pending + count > kBufferSize) && !FlushWrites())
        return 0;
    // Nothing is pending here, as any pending bytes plus this count would have exceeded the buffer
    // and been flushed.
    if (count >= kBufferSize) {
        const std::int64_t written = WriteAt(in, count, position_);
        position_ += written;
        size_ = std::max(size_, position_);
        if (written < count)
            failed_ = true;
        return written;
    }
    if (writeBuffer_.empty()) {
        writeBuffer_.reserve(kBufferSize);
        writeStart_ = position_;
    }
    writeBuffer_.insert(writeBuffer_.end(), in, in + count);
    position_ += count;
    // Rewriting earlier bytes must not shrink the size.
    size_ = std::max(size_, position_);
    return count;
}

bool TFileStream::FlushWrites()
{
    const auto pending = static_cast<std::int64_t>(writeBuffer_.size());
    const bool ok = WriteAt(writeBuffer_.data(), pending, writeStart_) == pending;
    // Cleared even on failure; the flag then keeps Commit from putting a file with missing bytes
    // in place.
    writeBuffer_.clear();
    if (!ok)
        failed_ = true;
    return ok;
}

std::int64_t TFileStream::WriteAt(const std::uint8_t* bytes, std::int64_t count, std::int64_t offset)
{
    std::int64_t written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(fd_, bytes + written, static_cast<std::size_t>(count - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a full disk, a size limit, an I/O error
        // A call may take only part of the bytes, so the next one goes on from where it stopped.
        written += n;
    }
    return written;
}

void TFileStream::Commit()
{
    if (!replace_ || replace_->Committed())
        return;
    // The result can be ignored, as a failure is recorded in the flag tested next.
    if (!writeBuffer_.empty())
        FlushWrites();
    if (failed_ || !replace_->Commit()) {
        // A failed Commit is final: calling it again throws without another try.
        failed_ = true;
        throw EWriteError(msg::StreamWriteError);
    }
}
