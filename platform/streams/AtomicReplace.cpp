#include "platform/streams/AtomicReplace.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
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

// Reads a decimal number written as NewFileName writes one: digits only, no leading zero.
template <class Number>
bool ParseNumber(std::string_view text, Number& value)
{
    if (text.empty() || (text[0] == '0' && text.size() > 1))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The process id in a name that NewFileName made for baseName; 0 for any other name.
pid_t WriterOf(std::string_view name, const std::string& baseName)
{
    const std::string prefix = "." + baseName + ".";
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    const auto dot = name.find('.');
    pid_t pid = 0;
    unsigned count = 0;
    if (dot == std::string_view::npos || !ParseNumber(name.substr(0, dot), pid) || !ParseNumber(name.substr(dot + 1), count))
        return 0;
    return pid > 0 ? pid : 0;
}

// A process that we may not signal still runs.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

TAtomicReplace::~TAtomicReplace()
{
    if (!committed_ && newFd_ >= 0 && target_.NameMeans(newName_, newFd_))
        ::unlinkat(target_.FolderFd(), newName_.c_str(), 0);
    CloseFd(newFd_);
}

bool TAtomicReplace::Begin(const std::string& fileName)
{
    if (!target_.Open(fileName, TLockedFile::Access::Write))
        return false;
    RemoveLeftovers();
    return MakeNewFile();
}

void TAtomicReplace::RemoveLeftovers() const
{
    // Listing needs the right to read the folder, which saving does not; without it the
    // leftovers stay, as they harm nothing but the folder's looks.
    const int listing = ::openat(target_.FolderFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* folder = ::fdopendir(listing);
    if (!folder) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t writer = WriterOf(entry->d_name, target_.BaseName());
        if (writer == 0 || writer == ::getpid() || ProcessRuns(writer))
            continue;
        // A process id may be in use again by now, even by a save in another pid namespace:
        // the file goes only if no one holds it.
        int fd = ::openat(target_.FolderFd(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && TakeLock(fd)
            && target_.NameMeans(entry->d_name, fd))
            ::unlinkat(target_.FolderFd(), entry->d_name, 0);
        CloseFd(fd);
    }
    ::closedir(folder);
}

bool TAtomicReplace::MakeNewFile()
{
    // The new file takes the place of the old one, so it takes its owner and permissions too.
    // Either may be refused (only root may give a file away); the save is worth more than that.
    // A first save gets what the umask leaves of rw-rw-rw-, as any new file does.
    struct stat target {};
    const bool replacing = ::fstatat(target_.FolderFd(), target_.BaseName().c_str(), &target, 0) == 0;
    for (int attempt = 0; attempt < kNameAttempts && newFd_ < 0; ++attempt) {
        newName_ = NewFileName(target_.BaseName());
        newFd_ = ::openat(target_.FolderFd(), newName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
            replacing ? 0600 : 0666);
        if (newFd_ < 0 && errno != EEXIST)
            break;
    }
    if (newFd_ < 0)
        return false;
    if (replacing) {
        Ignore(::fchown(newFd_, target.st_uid, target.st_gid));
        Ignore(::fchmod(newFd_, target.st_mode & 07777));
    }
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
    // Makes the rename itself durable. The new file is in place whatever this returns, and a
    // folder may refuse to be opened for it (saving needs no right to list it) or to be synced,
    // so a failure here changes nothing we could undo.
    int synced = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (synced >= 0)
        Ignore(::fsync(synced));
    CloseFd(synced);
    return true;
}
