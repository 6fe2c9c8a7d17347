#include "platform/AtomicReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough names to pass over those left by programs that died, and no more.
constexpr int kNameAttempts = 100;

// For calls whose failure is harmless and said so where they are made.
void Ignore(int) {}

// A name for the new file, hidden, beside the file it is to replace. The process id keeps two
// programs apart and the count two streams of one; a name left by a program that died is
// passed over, as the file is made only where none is.
std::string NewFileName(const std::string& baseName)
{
    static unsigned count = 0;
    return "." + baseName + "." + std::to_string(::getpid()) + "." + std::to_string(++count);
}

} // namespace

TAtomicReplace::~TAtomicReplace()
{
    if (!committed_) {
        if (newFd_ >= 0)
            ::unlinkat(target_.FolderFd(), newName_.c_str(), 0);
        target_.RemoveIfCreated();
    }
    CloseFd(newFd_);
}

bool TAtomicReplace::Begin(const std::string& fileName)
{
    if (!target_.Open(fileName, TLockedFile::Access::Write))
        return false;
    if (MakeNewFile())
        return true;
    // A folder that takes no new file: a save cannot be made safely there.
    target_.RemoveIfCreated();
    return false;
}

bool TAtomicReplace::MakeNewFile()
{
    for (int attempt = 0; attempt < kNameAttempts && newFd_ < 0; ++attempt) {
        newName_ = NewFileName(target_.BaseName());
        newFd_ = ::openat(target_.FolderFd(), newName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (newFd_ < 0 && errno != EEXIST)
            break;
    }
    if (newFd_ < 0)
        return false;
    // The new file takes the place of the old one, so it takes its owner and permissions too.
    // Either may be refused (only root may give a file away); the save is worth more than that.
    struct stat target {};
    ::fstat(target_.Fd(), &target);
    Ignore(::fchown(newFd_, target.st_uid, target.st_gid));
    Ignore(::fchmod(newFd_, target.st_mode & 07777));
    // A reader that opens the name right after Commit must find it held until we are done.
    Ignore(TakeLock(newFd_));
    return true;
}

bool TAtomicReplace::Commit()
{
    if (committed_)
        return true;
    const int folder = target_.FolderFd();
    if (::fsync(newFd_) != 0 || ::renameat(folder, newName_.c_str(), folder, target_.BaseName().c_str()) != 0)
        return false;
    committed_ = true;
    // Makes the rename itself durable. The new file is in place whatever this returns, and
    // some file systems cannot sync a folder, so a failure here changes nothing we could undo.
    Ignore(::fsync(folder));
    return true;
}
