#pragma once
// A stream on a file, in the two ways the saved game uses one: reading an existing file from
// its first byte, and writing a file anew. It reads and writes through buffers; holding the
// file (TLockedFile) and replacing it in one step (TAtomicReplace) are done beneath it.
//
// No sharing: each stream holds an exclusive advisory lock on its file from opening until it
// is destroyed, and opening fails at once, without waiting, while any other stream holds that
// file, in this program or in another.
//
// Writing never touches the bytes of the file that is there: the stream writes a new file
// beside it, and Commit puts that file in place with one rename once every byte is on disk.
// A stream that is destroyed without Commit leaves the earlier file as it was and removes
// what it wrote, so a save that fails half-way cannot cost the player the last good save.
//
// Failures, step by step:
//   opening with fmCreate   EFCreateError "Datei %s kann nicht erstellt werden"
//   opening with fmOpenRead EFOpenError   "Datei %s kann nicht geöffnet werden"
//   Read, Write             none; they return how many bytes came or were taken, and
//                           TStream::ReadBuffer and WriteBuffer turn a short count into
//                           EReadError or EWriteError
//   Commit                  EWriteError   "Stream-Write-Fehler"
//   destruction             none
// Beyond a file-size limit (ulimit -f) a write fails with EFBIG, a write failure like a full
// disk, only where SIGXFSZ is ignored: its default ends the process. The program ignores it
// from its start (platform/application/Ending.h); a process that uses the stream alone must do
// the same.

#include "platform/streams/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAtomicReplace;
class TLockedFile;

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
    // fmCreate fails with EFCreateError when the folder cannot take a new file, the file is
    // write-protected (no write bit for its owner, which refuses even root, as a read-only
    // attribute does), is no plain file, or is held by another stream. A symbolic link under
    // the name is written through: the file it stands for is replaced, and the link stays.
    // fmOpenRead fails with EFOpenError when the file is missing, cannot be read, is no plain
    // file, or is held by another stream. Neither asks for the right to list the folder.
    TFileStream(const std::string& fileName, TFileMode mode);
    // Closes the file. Without Commit, a stream for writing removes its new file; where there
    // was no file before, there is none afterwards.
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
    // file's name and syncs the folder. Fails with EWriteError if any byte written so far failed,
    // or the sync or the rename fails now; the earlier file then stays as it was. After Commit
    // the stream takes no more bytes; it keeps the lock until it is destroyed.
    void Commit();

    const std::string& FileName() const { return fileName_; }
    TFileMode Mode() const { return replace_ ? TFileMode::fmCreate : TFileMode::fmOpenRead; }

private:
    bool FlushWrites();
    // Writes all count bytes at offset; returns how many were written before an error.
    std::int64_t WriteAt(const std::uint8_t* bytes, std::int64_t count, std::int64_t offset);

    std::string fileName_;
    // Reading holds the file itself; writing holds the replace, whose new file is the data.
    std::unique_ptr<TLockedFile> reading_;
    std::unique_ptr<TAtomicReplace> replace_;
    int fd_ = -1;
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
