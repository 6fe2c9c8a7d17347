#include "platform/FileStream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a save of thousands of tiles takes a handful of system calls, small
// enough not to matter beside the window.
constexpr std::int64_t kBufferSize = 64 * 1024;

// A name changes its file only when a save renames its new file over it; a few rounds are
// enough unless something renames without end, and then giving up is the honest answer.
constexpr int kLockAttempts = 100;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// For calls whose failure is harmless and said so where they are made.
void Ignore(int) {}

bool TakeLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool IsPlainFile(int fd, struct stat& info) { return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode); }

// A name for the new file, hidden, beside the file it is to replace. The process id keeps two
// programs apart and the count two streams of one; a name left by a program that died is
// passed over, as the file is made only where none is.
std::string NewFileName(const std::string& baseName)
{
    static unsigned count = 0;
    return "." + baseName + "." + std::to_string(::getpid()) + "." + std::to_string(++count);
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName), mode_(mode)
{
    const auto slash = fileName_.rfind('/');
    folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : fileName_.substr(0, slash));
    baseName_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
    try {
        folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd_ < 0 || baseName_.empty())
            Fail();
        if (mode_ == TFileMode::fmOpenRead)
            OpenForReading();
        else
            OpenForWriting();
    } catch (...) {
        // The destructor does not run for a constructor that fails.
        if (newFd_ >= 0)
            ::unlinkat(folderFd_, newName_.c_str(), 0);
        CloseFd(newFd_);
        CloseFd(targetFd_);
        CloseFd(folderFd_);
        throw;
    }
}

TFileStream::~TFileStream()
{
    if (mode_ == TFileMode::fmCreate && !committed_) {
        if (newFd_ >= 0)
            ::unlinkat(folderFd_, newName_.c_str(), 0);
        // A file that only this stream made, to have something to lock, goes with it; it is
        // still ours while we hold its lock and the name still means it.
        if (createdTarget_ && targetFd_ >= 0 && NameStillMeans(targetFd_))
            ::unlinkat(folderFd_, baseName_.c_str(), 0);
    }
    CloseFd(newFd_);
    CloseFd(targetFd_);
    CloseFd(folderFd_);
}

void TFileStream::Fail() const
{
    if (mode_ == TFileMode::fmOpenRead)
        throw EFOpenError(Format(msg::FileOpenError, {fileName_}));
    throw EFCreateError(Format(msg::FileCreateError, {fileName_}));
}

bool TFileStream::NameStillMeans(int fd) const
{
    struct stat byName {};
    struct stat byFd {};
    return ::fstatat(folderFd_, baseName_.c_str(), &byName, 0) == 0 && ::fstat(fd, &byFd) == 0
        && byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

void TFileStream::OpenForReading()
{
    LockTarget();
}

void TFileStream::OpenForWriting()
{
    LockTarget();
    CreateNewFile();
}

void TFileStream::LockTarget()
{
    const bool writing = mode_ == TFileMode::fmCreate;
    // O_NONBLOCK keeps a FIFO under the name from stalling the open; plain files ignore it.
    const int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        bool fileWasThere = !writing;
        createdTarget_ = false;
        if (writing) {
            // With no file there yet, a save makes an empty one to lock, so that two saves
            // that start at once still exclude each other.
            targetFd_ = ::openat(folderFd_, baseName_.c_str(), flags | O_CREAT | O_EXCL, 0666);
            createdTarget_ = targetFd_ >= 0;
            fileWasThere = targetFd_ < 0 && errno == EEXIST;
        }
        if (fileWasThere)
            targetFd_ = ::openat(folderFd_, baseName_.c_str(), flags);
        if (targetFd_ < 0) {
            if (writing && fileWasThere && errno == ENOENT)
                continue; // removed between the two opens
            Fail();
        }
        struct stat info {};
        // The owner's write bit decides, not the kernel alone: root may write any file, but a
        // file that its owner made read-only is meant to stay as it is.
        if (!IsPlainFile(targetFd_, info) || (writing && !createdTarget_ && !(info.st_mode & S_IWUSR))) {
            createdTarget_ = false;
            Fail();
        }
        if (!TakeLock(targetFd_)) {
            // Held by another stream: whoever holds it also decides what becomes of it.
            createdTarget_ = false;
            Fail();
        }
        // Between our open and our lock, a save may have renamed its new file over the name;
        // the file we hold is then not the one the name stands for, and we start again.
        if (NameStillMeans(targetFd_)) {
            // No one else changes a file while we hold it, so its length is known from here.
            size_ = writing ? 0 : static_cast<std::int64_t>(info.st_size);
            return;
        }
        CloseFd(targetFd_);
    }
    Fail();
}

void TFileStream::CreateNewFile()
{
    struct stat target {};
    ::fstat(targetFd_, &target);
    for (int attempt = 0; attempt < kLockAttempts && newFd_ < 0; ++attempt) {
        newName_ = NewFileName(baseName_);
        newFd_ = ::openat(folderFd_, newName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (newFd_ < 0 && errno != EEXIST)
            break;
    }
    if (newFd_ < 0) {
        // A folder that takes no new file: a save cannot be made safely there.
        if (createdTarget_ && NameStillMeans(targetFd_))
            ::unlinkat(folderFd_, baseName_.c_str(), 0);
        createdTarget_ = false;
        Fail();
    }
    // The new file takes the place of the old one, so it takes its owner and permissions too.
    // Either may be refused (only root may give a file away); the save is worth more than that.
    Ignore(::fchown(newFd_, target.st_uid, target.st_gid));
    Ignore(::fchmod(newFd_, target.st_mode & 07777));
    // A reader that opens the name right after Commit must find it held until we are done.
    Ignore(TakeLock(newFd_));
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // Bytes still in the write buffer must reach the file before it is read.
    if (!writeBuffer_.empty() && !FlushWrites())
        return 0;
    const int fd = mode_ == TFileMode::fmOpenRead ? targetFd_ : newFd_;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t served = 0;
    while (count > 0) {
        if (position_ >= readStart_ && position_ < readStart_ + readLength_) {
            const std::int64_t n = std::min(count, readStart_ + readLength_ - position_);
            std::memcpy(out, readBuffer_.data() + (position_ - readStart_), static_cast<std::size_t>(n));
            out += n;
            count -= n;
            served += n;
            position_ += n;
            continue;
        }
        const bool direct = count >= kBufferSize;
        if (!direct && readBuffer_.empty())
            readBuffer_.resize(kBufferSize);
        ssize_t got;
        do
            got = direct ? ::pread(fd, out, static_cast<std::size_t>(count), position_)
                         : ::pread(fd, readBuffer_.data(), kBufferSize, position_);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            break; // the end of the file, or an error: the caller learns it from the count
        if (direct) {
            out += got;
            count -= got;
            served += got;
            position_ += got;
        } else {
            readStart_ = position_;
            readLength_ = got;
        }
    }
    return served;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    if (mode_ != TFileMode::fmCreate || committed_ || failed_ || count <= 0)
        return 0;
    readLength_ = 0; // what was read ahead may be overwritten now
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const auto pending = static_cast<std::int64_t>(writeBuffer_.size());
    if (pending > 0 && (position_ != writeStart_ + pending || pending + count > kBufferSize) && !FlushWrites())
        return 0;
    if (count >= kBufferSize) {
        const std::int64_t written = WriteAt(in, count, position_);
        position_ += written;
        size_ = std::max(size_, position_);
        if (written < count)
            failed_ = true;
        return written;
    }
    if (writeBuffer_.empty()) {
        writeBuffer_.reserve(kBufferSize);
        writeStart_ = position_;
    }
    writeBuffer_.insert(writeBuffer_.end(), in, in + count);
    position_ += count;
    size_ = std::max(size_, position_);
    return count;
}

bool TFileStream::FlushWrites()
{
    const auto pending = static_cast<std::int64_t>(writeBuffer_.size());
    const bool ok = WriteAt(writeBuffer_.data(), pending, writeStart_) == pending;
    writeBuffer_.clear();
    if (!ok)
        failed_ = true;
    return ok;
}

std::int64_t TFileStream::WriteAt(const std::uint8_t* bytes, std::int64_t count, std::int64_t offset)
{
    std::int64_t written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(newFd_, bytes + written, static_cast<std::size_t>(count - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a full disk, a size limit, an I/O error
        written += n;
    }
    return written;
}

void TFileStream::Commit()
{
    if (mode_ != TFileMode::fmCreate || committed_)
        return;
    if (!writeBuffer_.empty())
        FlushWrites();
    // fsync also reports a write-back that failed after write() had taken the bytes.
    if (failed_ || ::fsync(newFd_) != 0) {
        failed_ = true;
        throw EWriteError(msg::StreamWriteError);
    }
    if (::renameat(folderFd_, newName_.c_str(), folderFd_, baseName_.c_str()) != 0)
        Fail();
    committed_ = true;
    // Makes the rename itself durable. The new file is in place whatever this returns, and
    // some file systems cannot sync a folder, so a failure here changes nothing we could undo.
    Ignore(::fsync(folderFd_));
}
