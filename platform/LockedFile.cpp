#include "platform/LockedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name changes its file only when a save renames its new file over it; a few rounds are
// enough unless something renames without end, and then giving up is the honest answer.
constexpr int kLockAttempts = 100;

bool IsPlainFile(int fd, struct stat& info) { return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode); }

} // namespace

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool TakeLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

TLockedFile::~TLockedFile()
{
    Close();
}

void TLockedFile::Close()
{
    CloseFd(fd_);
    CloseFd(folderFd_);
    created_ = false;
}

bool TLockedFile::Open(const std::string& fileName, Access access)
{
    const auto slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : fileName.substr(0, slash));
    baseName_ = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ >= 0 && !baseName_.empty() && LockUnderName(access))
        return true;
    Close();
    return false;
}

bool TLockedFile::LockUnderName(Access access)
{
    const bool writing = access == Access::Write;
    // O_NONBLOCK keeps a FIFO under the name from stalling the open; plain files ignore it.
    const int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        bool fileWasThere = !writing;
        created_ = false;
        if (writing) {
            fd_ = ::openat(folderFd_, baseName_.c_str(), flags | O_CREAT | O_EXCL, 0666);
            created_ = fd_ >= 0;
            fileWasThere = fd_ < 0 && errno == EEXIST;
        }
        if (fileWasThere)
            fd_ = ::openat(folderFd_, baseName_.c_str(), flags);
        if (fd_ < 0) {
            if (writing && fileWasThere && errno == ENOENT)
                continue; // removed between the two opens
            return false;
        }
        struct stat info {};
        // The owner's write bit decides, not the kernel alone: root may write any file, but a
        // file that its owner made read-only is meant to stay as it is. Whoever holds the lock
        // also decides what becomes of the file, so a file we made but could not lock stays.
        if (!IsPlainFile(fd_, info) || (writing && !created_ && !(info.st_mode & S_IWUSR)) || !TakeLock(fd_)) {
            created_ = false;
            return false;
        }
        // Between our open and our lock, a save may have renamed its new file over the name;
        // the file we hold is then not the one the name stands for, and we start again.
        if (NameMeans(fd_)) {
            size_ = static_cast<std::int64_t>(info.st_size);
            return true;
        }
        CloseFd(fd_);
    }
    created_ = false;
    return false;
}

bool TLockedFile::NameMeans(int fd) const
{
    struct stat byName {};
    struct stat byFd {};
    return ::fstatat(folderFd_, baseName_.c_str(), &byName, 0) == 0 && ::fstat(fd, &byFd) == 0
        && byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

void TLockedFile::RemoveIfCreated()
{
    // Still ours while we hold its lock and the name still means it.
    if (created_ && fd_ >= 0 && NameMeans(fd_))
        ::unlinkat(folderFd_, baseName_.c_str(), 0);
    created_ = false;
}
