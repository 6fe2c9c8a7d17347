#pragma once
// Bytes as the tests write them down and as files hold them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// "54 50 46 30" -> the four bytes.
Bytes Hex(std::string_view text);
// The bytes as two hex digits each, separated by spaces.
std::string ToHex(const Bytes& bytes);
// The bytes of a, then those of b.
Bytes operator+(Bytes a, const Bytes& b);
// The characters of the text as bytes.
Bytes Raw(std::string_view text);
Bytes Repeat(std::uint8_t byte, std::size_t count);

// The whole file; empty when it cannot be read.
Bytes ReadFile(const std::filesystem::path& path);
// Puts the bytes into the file in place of what it held; false if not all of them got there.
bool WriteFile(const std::filesystem::path& path, const Bytes& bytes);
