#pragma once
// What the tests of the file stream, the locked file and the atomic replace share: the bytes
// they write, the failure that opening a stream ends in, and cleanup that runs however a case
// ends. The scratch folder of each test's own is in ScratchFolderTest.h.

#include "platform/streams/FileStream.h"
#include "support/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kSaveName = "Lettrino.dat";

// Bytes that differ from place to place, and from seed to seed.
Bytes Pattern(std::size_t count, unsigned seed = 1);

// The failure that opening the file in the mode ends in, checked to be the mode's class; ""
// when the file opens.
std::string OpenFailure(const std::string& name, TFileMode mode);

// Removes what a case of a table made under the names when it goes, however the case ended,
// with the bits its owner needs given back first, so that the next case finds the folder as
// the first did.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::vector<std::filesystem::path> names) : names_(std::move(names)) {}
    ~RemovedAtEnd();
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    std::vector<std::filesystem::path> names_;
};

// A file opened for a test, closed when it goes.
class OpenedFile {
public:
    explicit OpenedFile(const std::filesystem::path& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};
