#pragma once
// Streams: a sequence of bytes with a current position. The saved game reads and writes tile
// records through TStream; a file stream and the memory stream below derive from it.

#include <cstdint>
#include <utility>
#include <vector>

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes at the position and moves past them. Returns how many came:
    // fewer at the end of the stream, none there.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes up to count bytes at the position and moves past them. Returns how many were
    // taken: fewer when the stream is full.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;

    virtual std::int64_t Position() const = 0;
    // A position beyond the end is allowed: reading there gives nothing, writing fills the gap.
    virtual void SetPosition(std::int64_t value) = 0;
    virtual std::int64_t Size() const = 0;

    // Reads exactly count bytes, or fails with EReadError "Stream-Read-Fehler". A stream may
    // hand out fewer bytes than asked before its end, so this asks again until none come.
    void ReadBuffer(void* buffer, std::int64_t count);
    // Writes exactly count bytes, or fails with EWriteError "Stream-Write-Fehler".
    void WriteBuffer(const void* buffer, std::int64_t count);
};

// A stream in memory that grows as it is written. A size limit makes it take no bytes beyond
// it, as a full disk would.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Position() const override { return position_; }
    // Negative positions are taken as 0.
    void SetPosition(std::int64_t value) override { position_ = value < 0 ? 0 : value; }
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Empties the stream and sets the position to 0; the size limit stays.
    void Clear();

    // The most bytes the stream will hold; -1 for no limit.
    std::int64_t SizeLimit() const { return sizeLimit_; }
    void SetSizeLimit(std::int64_t value) { sizeLimit_ = value; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
    std::int64_t sizeLimit_ = -1;
};
