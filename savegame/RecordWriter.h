#pragma once
// Collects the bytes of a saved component in a block on the stack and gives them to the stream
// when the block is full and at the end, so that a record of the program's tiles reaches the
// stream in one write. A value longer than the block goes to the stream straight from where it
// is held: a caption of a gigabyte is not copied, and the writer needs no more memory for it.
// Every value is written in a form of the value grammar.

#include "savegame/TileProperties.h"
#include "savegame/ValueGrammar.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

class TStream;

class RecordWriter {
public:
    explicit RecordWriter(TStream& stream) : stream_(stream) {}
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Gives the stream what is collected; a write that fails raises EWriteError.
    void Flush();

    void Put(const void* bytes, std::size_t count)
    {
        if (count == 0)
            return; // an empty view may hold no pointer at all, which memcpy must not get
        if (count > block_.size() - size_) {
            PutPastTheBlock(bytes, count);
            return;
        }
        std::memcpy(block_.data() + size_, bytes, count);
        size_ += count;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Byte(std::uint8_t value) { Put(&value, 1); }
    void Type(TValueType type) { Byte(TypeByte(type)); }
    void LittleEndian(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // The two parts as one short string; a name longer than a short string holds is cut to its
    // first 255 bytes.
    void ShortString(std::string_view first, std::string_view second = {})
    {
        const std::size_t keepFirst = std::min(first.size(), MaxShortString);
        const std::size_t keepSecond = std::min(second.size(), MaxShortString - keepFirst);
        Byte(static_cast<std::uint8_t>(keepFirst + keepSecond));
        Put(first.substr(0, keepFirst));
        Put(second.substr(0, keepSecond));
    }
    // In the smallest of the three integer forms.
    void Integer(std::int64_t value)
    {
        const TValueType type = (value >= -128 && value <= 127) ? TValueType::Int8
            : (value >= -32768 && value <= 32767)                ? TValueType::Int16
                                                                 : TValueType::Int32;
        Type(type);
        LittleEndian(static_cast<std::uint32_t>(value), PayloadLayouts[TypeByte(type)].size);
    }
    // A string up to 255 bytes, a long string beyond.
    void Text(const std::string& text)
    {
        if (text.size() <= MaxShortString) {
            Type(TValueType::String);
            Byte(static_cast<std::uint8_t>(text.size()));
        } else {
            Type(TValueType::LongString);
            LittleEndian(static_cast<std::uint32_t>(text.size()), 4);
        }
        Put(text);
    }
    void Identifier(std::string_view name)
    {
        Type(TValueType::Identifier);
        ShortString(name);
    }
    void Boolean(bool value) { Type(value ? TValueType::True : TValueType::False); }
    // The members in the order of the names, whatever order they were given in.
    void Set(std::span<const NamedValue> members, std::int64_t bits)
    {
        Type(TValueType::Set);
        for (const NamedValue& member : members)
            if (bits & member.value)
                ShortString(member.name);
        Byte(0);
    }

private:
    void PutPastTheBlock(const void* bytes, std::size_t count);

    TStream& stream_;
    std::array<std::uint8_t, 4096> block_;
    std::size_t size_ = 0;
};
