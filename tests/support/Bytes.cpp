/*
 * Converts bytes to and from hex text, joins them, and moves them whole between memory and files.
 */
#include "support/Bytes.h"

#include <fstream>
#include <iterator>
#include <sstream>

Bytes Hex(std::string_view text)
{
    Bytes out;
    std::istringstream in{std::string(text)};
    // Whitespace separates the groups and each becomes one byte, so "0D 0A" gives 13 and 10;
    // std::stoul throws on a group that does not start as a number.
    for (std::string byte; in >> byte;)
        out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

std::string ToHex(const Bytes& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Raw(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only then still counts in the
    // result.
    out.close();
    return !out.fail();
}
