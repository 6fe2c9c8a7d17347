#include "savegame/RecordReader.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

RecordReader::~RecordReader()
{
    try {
        GiveBackUnread();
    } catch (...) {
        // The failure that is already on its way matters more than where the stream stands.
    }
}

void RecordReader::Require(std::uint64_t n)
{
    if (n <= Buffered())
        return;
    const std::int64_t inStream = std::max<std::int64_t>(0, stream_.Size() - stream_.Position());
    if (n - Buffered() > static_cast<std::uint64_t>(inStream))
        throw EReadError(msg::StreamReadError);
}

void RecordReader::Fill(std::size_t n)
{
    Require(n);
    const std::size_t kept = Buffered();
    std::memmove(buffer_.data(), buffer_.data() + next_, kept);
    next_ = 0;
    end_ = kept;
    while (end_ < n) {
        const std::int64_t got = stream_.Read(buffer_.data() + end_, static_cast<std::int64_t>(BlockSize - end_));
        // A stream that ends before its size said is cut short all the same.
        if (got <= 0)
            throw EReadError(msg::StreamReadError);
        end_ += static_cast<std::size_t>(got);
    }
}

std::uint64_t RecordReader::LittleEndian(int size)
{
    const auto n = static_cast<std::size_t>(size);
    if (Buffered() < n)
        Fill(n);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value |= static_cast<std::uint64_t>(buffer_[next_ + i]) << (8 * i);
    next_ += n;
    return value;
}

std::string RecordReader::Bytes(std::uint64_t n)
{
    Require(n);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(n));
    const std::size_t fromBuffer = std::min<std::uint64_t>(n, Buffered());
    bytes.append(reinterpret_cast<const char*>(buffer_.data() + next_), fromBuffer);
    next_ += fromBuffer;
    const std::size_t rest = static_cast<std::size_t>(n) - fromBuffer;
    if (rest > 0 && rest < BlockSize) {
        Fill(rest);
        bytes.append(reinterpret_cast<const char*>(buffer_.data() + next_), rest);
        next_ += rest;
    }
    // A long text is read a piece at a time into the room reserved for it, so that no piece
    // of it is written twice and the stream sees reads of a bounded length.
    while (bytes.size() < n) {
        const std::size_t at = bytes.size();
        const std::size_t piece = std::min<std::uint64_t>(n - at, LongReadPiece);
        bytes.resize(at + piece);
        stream_.ReadBuffer(bytes.data() + at, static_cast<std::int64_t>(piece));
    }
    return bytes;
}

void RecordReader::Skip(std::uint64_t n)
{
    Require(n);
    const std::size_t fromBuffer = std::min<std::uint64_t>(n, Buffered());
    next_ += fromBuffer;
    if (n > fromBuffer)
        stream_.SetPosition(stream_.Position() + static_cast<std::int64_t>(n - fromBuffer));
}

void RecordReader::GiveBackUnread()
{
    if (Buffered() == 0)
        return;
    stream_.SetPosition(stream_.Position() - static_cast<std::int64_t>(Buffered()));
    next_ = end_ = 0;
}

void FailInvalidValue() { throw EReadError(msg::InvalidPropertyValue); }

std::int32_t ReadIntegerPayload(RecordReader& in, std::uint8_t type)
{
    const int size = PayloadLayouts[type].size;
    const std::uint64_t raw = in.LittleEndian(size);
    switch (size) {
    case 1:
        return static_cast<std::int8_t>(raw);
    case 2:
        return static_cast<std::int16_t>(raw);
    default:
        return static_cast<std::int32_t>(raw);
    }
}

std::string ReadCountedPayload(RecordReader& in, std::uint8_t type)
{
    const PayloadLayout& layout = PayloadLayouts[type];
    const std::uint64_t count = in.LittleEndian(layout.size);
    return in.Bytes(count * layout.unit);
}

namespace {

// Where the skipper stands inside a value that holds others.
enum class Nesting : std::uint8_t {
    List, // values up to an end-of-list byte
    Collection, // items up to an end-of-list byte
    Properties, // the property list of a collection item: path and value pairs up to a 00
};

// Consumes the payload of a value whose type byte was read; a value that holds others only
// opens its level on the stack.
void SkipPayload(RecordReader& in, std::uint8_t type, std::vector<Nesting>& open)
{
    if (!IsDefinedType(type))
        FailInvalidValue();
    const PayloadLayout& layout = PayloadLayouts[type];
    switch (layout.shape) {
    case PayloadShape::None:
        break;
    case PayloadShape::Fixed:
        in.Skip(layout.size);
        break;
    case PayloadShape::Counted:
        in.Skip(in.LittleEndian(layout.size) * layout.unit);
        break;
    case PayloadShape::Names:
        while (const std::uint8_t length = in.Byte())
            in.Skip(length);
        break;
    case PayloadShape::Values:
        open.push_back(Nesting::List);
        break;
    case PayloadShape::Items:
        open.push_back(Nesting::Collection);
        break;
    }
}

} // namespace

void SkipValue(RecordReader& in)
{
    std::vector<Nesting> open;
    SkipPayload(in, in.Byte(), open);
    while (!open.empty()) {
        const std::uint8_t next = in.Byte();
        switch (open.back()) {
        case Nesting::List:
            if (next == TypeByte(TValueType::EndOfList))
                open.pop_back();
            else
                SkipPayload(in, next, open);
            break;
        case Nesting::Collection:
            if (next == TypeByte(TValueType::EndOfList)) {
                open.pop_back();
                break;
            }
            // An item may begin with its index as an integer value; then comes the list byte.
            if (IsIntegerType(next)) {
                in.Skip(PayloadLayouts[next].size);
                if (in.Byte() != TypeByte(TValueType::List))
                    FailInvalidValue();
            } else if (next != TypeByte(TValueType::List)) {
                FailInvalidValue();
            }
            open.push_back(Nesting::Properties);
            break;
        case Nesting::Properties:
            if (next == 0) {
                open.pop_back();
            } else {
                in.Skip(next);
                SkipPayload(in, in.Byte(), open);
            }
            break;
        }
    }
}
