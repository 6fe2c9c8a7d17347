#pragma once
// A file held by its name: the folder it is in, opened once so that every later step works in
// that same folder, and the file under the name, opened and held under an exclusive advisory
// lock (flock) until this object goes. Taking the lock never waits: while anyone else holds the
// file, in this program or in another, opening fails at once.

#include <cstdint>
#include <string>

class TLockedFile {
public:
    enum class Access {
        Read,
        // With no file under the name yet, an empty one is made to lock, so that two writers
        // that start at once still exclude each other. A file whose owner has taken its write
        // bit away is refused, also to root, as a read-only attribute would be.
        Write,
    };

    TLockedFile() = default;
    // Closes the file and the folder; the lock goes with the file.
    ~TLockedFile();
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    // The name is used as given; a relative one is resolved against the current directory now.
    // Returns false, holding nothing, when the folder cannot be opened, the file is missing (for
    // reading) or cannot be made (for writing), is no plain file, is refused for writing, or is
    // held by someone else.
    bool Open(const std::string& fileName, Access access);

    int Fd() const { return fd_; }
    int FolderFd() const { return folderFd_; }
    // The file's own name inside its folder.
    const std::string& BaseName() const { return baseName_; }
    // The file's length when it was locked; no one else changes it while we hold it.
    std::int64_t SizeWhenLocked() const { return size_; }
    // Whether Open made the file under the name.
    bool Created() const { return created_; }

    // Whether the name in the folder stands for the file open as fd.
    bool NameMeans(int fd) const;
    // Removes the file that Open made only to have something to lock, if the name still means
    // it; a file that was there before stays.
    void RemoveIfCreated();

private:
    bool LockUnderName(Access access);
    void Close();

    int folderFd_ = -1;
    int fd_ = -1;
    std::string baseName_;
    std::int64_t size_ = 0;
    bool created_ = false;
};

// Closes fd if it is open and marks it closed.
void CloseFd(int& fd);
// Takes the exclusive lock on fd without waiting.
bool TakeLock(int fd);
