#pragma once
// Replacing a file in one step, so that a save that fails half-way cannot cost the last good
// one. The file under the name is locked for writing (see TLockedFile: through a link, the file
// it stands for); the new content goes into a new hidden file beside it, locked too; Commit
// syncs that file to disk, renames it over the name and syncs the folder. Without Commit,
// destroying the replace removes the new file and leaves the earlier file as it was; where
// there was none, there is none afterwards.
//
// The new file is named ".<name>.<process id>.<count>". One that a program left behind when it
// died half-way is removed by the next replace of the same name in that folder, once the folder
// may be listed: its process no longer runs and no one holds it. Nothing else is removed.

#include "platform/streams/LockedFile.h"

#include <string>

class TAtomicReplace {
public:
    TAtomicReplace() = default;
    ~TAtomicReplace();
    TAtomicReplace(const TAtomicReplace&) = delete;
    TAtomicReplace& operator=(const TAtomicReplace&) = delete;

    // Locks the file under the name and makes the new file. Returns false, leaving the folder as
    // it was, when the file cannot be locked for writing (see TLockedFile) or the folder takes no
    // new file.
    bool Begin(const std::string& fileName);

    // The new file, to be written and read back before Commit.
    int Fd() const { return newFd_; }

    // Syncs the new file (which also reports a write-back that failed after write() had taken
    // the bytes), renames it over the name, and syncs the folder. Returns false when the sync or
    // the rename fails; the earlier file then stays as it was. The lock on the new file stays
    // until this object goes.
    bool Commit();
    bool Committed() const { return committed_; }

private:
    void RemoveLeftovers() const;
    bool MakeNewFile();

    TLockedFile target_;
    int newFd_ = -1;
    std::string newName_;
    bool committed_ = false;
};
