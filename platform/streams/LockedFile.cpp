#include "platform/streams/LockedFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name changes its file only when a save renames its new file over it; a few rounds are
// enough unless something renames without end, and then giving up is the honest answer.
constexpr int kLockAttempts = 100;
// As many links in a row as the kernel follows in a path before it calls it a loop.
constexpr int kMaxLinks = 40;

bool IsPlainFile(int fd, struct stat& info) { return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode); }

// The folder part and the name part of a path; the folder is "" for a bare name.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a folder as a place only: this needs the right to search the folders on the way, not
// the right to list the folder itself. A relative folder is taken from base.
int OpenPlace(int base, const std::string& folder)
{
    return ::openat(base, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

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
    // Removed while still held, so that a writer who opened it meanwhile finds, once it has the
    // lock, that the name no longer means it, and starts again with a new one.
    if (writersLockFd_ >= 0 && NameMeans("." + baseName_ + ".lock", writersLockFd_))
        ::unlinkat(folderFd_, ("." + baseName_ + ".lock").c_str(), 0);
    CloseFd(writersLockFd_);
    CloseFd(folderFd_);
}

bool TLockedFile::Open(const std::string& fileName, Access access)
{
    std::string folder;
    SplitPath(fileName, folder, baseName_);
    folderFd_ = OpenPlace(AT_FDCWD, folder);
    const bool writing = access == Access::Write;
    if (folderFd_ >= 0 && !baseName_.empty() && (!writing || (FollowLinks() && LockWriters()))
        && LockUnderName(access))
        return true;
    Close();
    return false;
}

bool TLockedFile::FollowLinks()
{
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::fstatat(folderFd_, baseName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT; // nothing there yet (also where a link leads): it will be made
        if (!S_ISLNK(info.st_mode))
            return true;
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(folderFd_, baseName_.c_str(), target, sizeof target);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
            return false;
        std::string folder;
        SplitPath(std::string(target, static_cast<std::size_t>(length)), folder, baseName_);
        // A link's relative target is taken from the folder the link is in.
        const int next = OpenPlace(folderFd_, folder);
        CloseFd(folderFd_);
        folderFd_ = next;
        if (folderFd_ < 0 || baseName_.empty())
            return false;
    }
    return false;
}

bool TLockedFile::LockWriters()
{
    const std::string name = "." + baseName_ + ".lock";
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Read access is all that flock needs; O_NOFOLLOW refuses a link planted under the name.
        writersLockFd_ = ::openat(folderFd_, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat info {};
        if (writersLockFd_ < 0 || !IsPlainFile(writersLockFd_, info) || !TakeLock(writersLockFd_)) {
            CloseFd(writersLockFd_);
            return false;
        }
        // The holder before us may have removed it between our open and our lock.
        if (NameMeans(name, writersLockFd_))
            return true;
        CloseFd(writersLockFd_);
    }
    return false;
}

bool TLockedFile::LockUnderName(Access access)
{
    const bool writing = access == Access::Write;
    // O_NONBLOCK keeps a FIFO under the name from stalling the open; plain files ignore it.
    // A writer opens the file only to lock it, so reading it is enough, and writing it will do
    // where the file may be written but not read; a writer that may do neither may still
    // replace the file, and holds the lock file alone.
    const int flags = O_CLOEXEC | O_NONBLOCK | (writing ? O_NOFOLLOW : 0);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        fd_ = ::openat(folderFd_, baseName_.c_str(), flags | O_RDONLY);
        if (fd_ < 0 && writing && errno == EACCES)
            fd_ = ::openat(folderFd_, baseName_.c_str(), flags | O_WRONLY);
        if (fd_ < 0) {
            if (!writing)
                return false;
            struct stat info {};
            if (errno == ENOENT)
                return true; // the first save here: the new file will be the file
            // Neither read nor write: what the name holds decides, as it would for an open.
            return errno == EACCES && ::fstatat(folderFd_, baseName_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR);
        }
        struct stat info {};
        // The owner's write bit decides, not the kernel alone: root may write any file, but a
        // file that its owner made read-only is meant to stay as it is.
        if (!IsPlainFile(fd_, info) || (writing && !(info.st_mode & S_IWUSR)) || !TakeLock(fd_)) {
            CloseFd(fd_);
            return false;
        }
        // Between our open and our lock, a save may have renamed its new file over the name;
        // the file we hold is then not the one the name stands for, and we start again.
        if (NameMeans(baseName_, fd_)) {
            size_ = static_cast<std::int64_t>(info.st_size);
            return true;
        }
        CloseFd(fd_);
    }
    return false;
}

bool TLockedFile::NameMeans(const std::string& name, int fd) const
{
    struct stat byName {};
    struct stat byFd {};
    return ::fstatat(folderFd_, name.c_str(), &byName, 0) == 0 && ::fstat(fd, &byFd) == 0
        && byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}
