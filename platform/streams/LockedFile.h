#pragma once
// A file held by its name: the folder it is in, opened once so that every later step works in
// that same folder, and the file under the name, opened and held under an exclusive advisory
// lock (flock) until this object goes. Taking the lock never waits: while anyone else holds the
// file, in this program or in another, opening fails at once.
//
// Nothing is asked of the folder beyond what the step itself needs: the folder is opened only
// as a place (O_PATH), so a folder that may be searched but not listed still gives up a file
// that may be read.

#include <cstdint>
#include <string>

class TLockedFile {
public:
    enum class Access {
        Read,
        // For replacing the file. A symbolic link under the name is followed to the file it
        // stands for, and that file, in its own folder, is what is held. Writers also hold a
        // hidden lock file beside it (".<name>.lock"), so that two writers exclude each other
        // while there is no file under the name yet; no file is made under the name itself.
        // The lock file is removed when the holder lets go. A file whose owner has taken its
        // write bit away is refused, also to root, as a read-only attribute would be.
        Write,
    };

    TLockedFile() = default;
    // Closes the file and the folder; the lock goes with the file, and a writer's lock file is
    // removed.
    ~TLockedFile();
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    // The name is used as given; a relative one is resolved against the current directory now.
    // Returns false, holding nothing, when the folder cannot be reached, the file is missing (for
    // reading), is no plain file, is refused for writing, or is held by someone else, or (for
    // writing) the lock file cannot be made in the folder.
    bool Open(const std::string& fileName, Access access);

    // The file; -1 when writing and there is no file under the name yet.
    int Fd() const { return fd_; }
    // The folder that holds the file, opened as a place only: good for the *at calls, not for
    // reading or syncing.
    int FolderFd() const { return folderFd_; }
    // The file's own name inside its folder (after links, when writing).
    const std::string& BaseName() const { return baseName_; }
    // The file's length when it was locked; no one else changes it while we hold it.
    std::int64_t SizeWhenLocked() const { return size_; }

    // Whether the name in the folder stands for the file open as fd.
    bool NameMeans(const std::string& name, int fd) const;

private:
    bool FollowLinks();
    bool LockWriters();
    bool LockUnderName(Access access);
    void Close();

    int folderFd_ = -1;
    int fd_ = -1;
    int writersLockFd_ = -1;
    std::string baseName_;
    std::int64_t size_ = 0;
};

// Closes fd if it is open and marks it closed.
void CloseFd(int& fd);
// Takes the exclusive lock on fd without waiting.
bool TakeLock(int fd);
