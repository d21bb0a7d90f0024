#pragma once

#include <QLockFile>
#include <QString>

// Holds off every other process's read-modify-write of one file while it
// lives: a lock file "<file>.lock" beside it. Two instances that update the
// same settings or store file in turn then each see the other's change.
//
// Where the folder cannot take the lock file (the file itself is writable and
// will be rewritten in place), the file itself is locked instead (flock).
// Waits briefly for the lock; without it the update must not happen, and the
// reason has gone to the warning log.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const QString& path);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    bool isLocked() const { return locked_; }

private:
    bool lockFileItself(const QString& path);

    QLockFile lockFile_;
    int fileDescriptor_ = -1;
    bool locked_ = false;
};
