#pragma once

#include <QByteArray>
#include <QString>

// Holds off every other process's read-modify-write of one file while it
// lives: an flock on a lock file "<file>.lock" beside it, which goes again
// with the lock. Two instances that update the same settings or store file in
// turn then each see the other's change. The lock dies with its process, so a
// lock file a crashed instance left behind holds nothing.
//
// The file itself, when it exists, is locked as well. Where the folder cannot
// take the lock file (the file itself is writable and will be rewritten in
// place), or where something other than a regular file stands in the lock
// file's place (a FIFO, a folder, a symbolic link), the file itself is the
// only lock; such an entry is never opened or followed, so it can neither
// block the program nor make it create or change a file elsewhere.
//
// Waits briefly for another instance; without the lock the update must not
// happen, and the reason has gone to the warning log.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const QString& path);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    bool isLocked() const { return locked_; }

private:
    void release();

    QByteArray lockPath_;
    int lockFileDescriptor_ = -1; // the lock file's
    int fileDescriptor_ = -1;     // the file's own
    bool locked_ = false;
};
