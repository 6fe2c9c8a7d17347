/*
 * Makes test data, names the failure of opening a stream, and cleans up in destructors, so that a
 * case that ends early still leaves nothing behind.
 */
#include "support/FileStreams.h"

#include "support/Failure.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

Bytes Pattern(std::size_t count, unsigned seed)
{
    Bytes bytes(count);
    // Without i >> 8 the bytes would repeat every 256; with seed 1, byte 0 is 17 and byte 256 is
    // 18.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

std::string OpenFailure(const std::string& name, TFileMode mode)
{
    const std::string expected = mode == TFileMode::fmOpenRead ? "EFOpenError" : "EFCreateError";
    const std::optional<Failure> failure = FailureOf([&] { TFileStream stream(name, mode); });
    if (!failure)
        return "";
    return failure->className == expected ? failure->text : "wrong class: " + failure->className + ": " + failure->text;
}

RemovedAtEnd::~RemovedAtEnd()
{
    namespace fs = std::filesystem;
    for (const fs::path& name : names_) {
        std::error_code ignored;
        // Changing permissions follows a symlink, so links are skipped to leave their targets'
        // bits alone.
        if (!fs::is_symlink(name, ignored))
            fs::permissions(name, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(name, ignored);
    }
}

OpenedFile::OpenedFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

OpenedFile::~OpenedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}
