#pragma once
// A stream on a file, in the two ways the saved game uses one: reading an existing file from
// its first byte, and writing a file anew.
//
// No sharing: each stream holds an exclusive advisory lock (flock) on its file from opening
// until it is destroyed, and opening fails at once, without waiting, while any other stream
// holds that file, in this program or in another.
//
// Writing never touches the bytes of the file that is there: the stream writes a new file
// beside it, and Commit puts that file in place with one rename once every byte is on disk.
// A stream that is destroyed without Commit leaves the earlier file as it was and removes
// what it wrote, so a save that fails half-way cannot cost the player the last good save.

#include "platform/Stream.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

enum class TFileMode {
    // Writes the file anew: what is written replaces the file (or becomes it, if there is none)
    // when Commit succeeds. The stream starts empty and can be read back as well as written.
    fmCreate,
    // Reads the existing file, from its first byte; the stream takes no bytes.
    fmOpenRead,
};

class TFileStream : public TStream {
public:
    // The name is used as given: a relative name is resolved against the current directory
    // now, and the failure texts carry the name as given.
    // fmCreate fails with EFCreateError "Datei %s kann nicht erstellt werden" when the folder
    // cannot take a new file, the file is write-protected (no write bit for its owner, which
    // refuses even root, as a read-only attribute does), is no plain file, or is held by
    // another stream.
    // fmOpenRead fails with EFOpenError "Datei %s kann nicht geöffnet werden" when the file is
    // missing, cannot be read, is no plain file, or is held by another stream.
    TFileStream(const std::string& fileName, TFileMode mode);
    // Closes the file. Without Commit, a stream for writing removes its new file, and a file
    // that it had to create only to hold its lock goes too.
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    // Bytes are gathered in a buffer, so a write error may only come to light at Commit. Once a
    // write has failed, the stream takes no more bytes.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Position() const override { return position_; }
    // Negative positions are taken as 0.
    void SetPosition(std::int64_t value) override { position_ = value < 0 ? 0 : value; }
    // The file's length when it was opened for reading; what has been written so far, when
    // writing.
    std::int64_t Size() const override { return size_; }

    // fmCreate only: writes out the buffer, syncs the new file to disk, renames it over the
    // file's name and syncs the folder. Fails with EWriteError "Stream-Write-Fehler" if any
    // byte written so far failed or fails now; the earlier file then stays as it was. After
    // Commit the stream takes no more bytes; it keeps the lock until it is destroyed.
    void Commit();

    const std::string& FileName() const { return fileName_; }
    TFileMode Mode() const { return mode_; }

private:
    void OpenForReading();
    void OpenForWriting();
    // Opens the file that stands under the name for the lock and takes the lock, trying again
    // if the name came to mean another file in between.
    void LockTarget();
    void CreateNewFile();
    [[noreturn]] void Fail() const;

    bool FlushWrites();
    // Writes all count bytes at offset; returns how many were written before an error.
    std::int64_t WriteAt(const std::uint8_t* bytes, std::int64_t count, std::int64_t offset);
    // Whether the name in the folder still stands for the file open as fd.
    bool NameStillMeans(int fd) const;

    std::string fileName_;
    TFileMode mode_;
    // The folder of the file and the file's own name in it, so that every step of a save
    // works in the same folder.
    std::string folder_;
    std::string baseName_;
    int folderFd_ = -1;
    // The file under the name, locked. When reading it is also the data.
    int targetFd_ = -1;
    bool createdTarget_ = false;
    // When writing: the new file beside the old one, locked too, and its name.
    int newFd_ = -1;
    std::string newName_;
    bool committed_ = false;
    bool failed_ = false;

    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    // Bytes read ahead from the file, starting at readStart_.
    std::vector<std::uint8_t> readBuffer_;
    std::int64_t readStart_ = 0;
    std::int64_t readLength_ = 0;
    // Bytes not yet written, to go to the file from writeStart_ on.
    std::vector<std::uint8_t> writeBuffer_;
    std::int64_t writeStart_ = 0;
};
