#pragma once
// Reads the bytes of a saved component from a stream. Every read goes through Require, which
// checks what is left in the stream, so no caller can read past its end, and every length is
// checked against the bytes that remain before anything is allocated for it.
//
// The reader asks the stream for a block at a time, so that a file is not asked for every
// byte; GiveBackUnread sets the stream back on the first byte not consumed.

#include "platform/streams/Stream.h"
#include "savegame/ValueGrammar.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class RecordReader {
public:
    explicit RecordReader(TStream& stream) : stream_(stream) {}
    // Gives back what was read ahead, also when a failure left the record half read.
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Consumes one byte.
    std::uint8_t Byte()
    {
        if (next_ == end_)
            Fill(1);
        return buffer_[next_++];
    }
    // The next byte, left unconsumed.
    std::uint8_t PeekByte()
    {
        if (next_ == end_)
            Fill(1);
        return buffer_[next_];
    }
    // Consumes size (1 to 8) bytes and returns them as a little-endian unsigned number.
    std::uint64_t LittleEndian(int size);
    // Consumes n bytes and returns them.
    std::string Bytes(std::uint64_t n);
    // Consumes a length byte and that many bytes.
    std::string ShortString() { return Bytes(Byte()); }
    // Consumes n bytes without keeping them.
    void Skip(std::uint64_t n);

    // Sets the stream on the first byte that was not consumed.
    void GiveBackUnread();

    // The most bytes of a long text that the reader asks the stream for at once.
    static constexpr std::size_t LongReadPiece = 16 << 20;

private:
    static constexpr std::size_t BlockSize = 256;

    // Fails with the read failure unless n more bytes can be consumed.
    void Require(std::uint64_t n);
    // Makes at least n (at most BlockSize) bytes ready in the buffer.
    void Fill(std::size_t n);
    std::size_t Buffered() const { return end_ - next_; }

    TStream& stream_;
    // Only the bytes between next_ and end_ are ever read, so the block is left uninitialised.
    std::array<std::uint8_t, BlockSize> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

// Fails with EReadError "Ungültiger Wert der Eigenschaft".
[[noreturn]] void FailInvalidValue();

// Consumes the payload of an integer value whose type byte (int8, int16 or int32) was read,
// and widens it with its sign.
std::int32_t ReadIntegerPayload(RecordReader& in, std::uint8_t type);

// Consumes the count and the bytes of a string, identifier or long string whose type byte was
// read, and returns the bytes.
std::string ReadCountedPayload(RecordReader& in, std::uint8_t type);

// Consumes one whole value, from its type byte on, however deeply its lists and collections
// nest: the nesting is kept on a heap stack of one entry per level, never on the call stack.
// Fails with EReadError "Ungültiger Wert der Eigenschaft" at a type byte that is not defined
// or at a collection item that does not begin as one.
void SkipValue(RecordReader& in);
