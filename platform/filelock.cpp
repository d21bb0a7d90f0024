#include "filelock.h"

#include "filenamebytes.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another instance holds the lock only for one small write; longer than this
// means it hangs, and the update is given up rather than freezing a window.
constexpr int kWaitMs = 2500;
constexpr int kPollMs = 20;

enum class Outcome {
    Locked,     // `fd` holds the lock
    Held,       // another instance held it for the whole wait
    NotRegular, // something else stands there; `reason` says what
    Failed,     // it cannot be opened, made or locked; `error` says why
};

struct Attempt {
    Outcome outcome = Outcome::Failed;
    int fd = -1;
    QByteArray reason;
    int error = 0;
};

Attempt failed(int error) {
    return {Outcome::Failed, -1, std::strerror(error), error};
}

Attempt notRegular(mode_t mode) {
    QByteArray kind = "not a regular file";
    if (S_ISDIR(mode))
        kind = "a folder";
    else if (S_ISLNK(mode))
        kind = "a symbolic link";
    else if (S_ISFIFO(mode))
        kind = "a FIFO";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = "a device";
    else if (S_ISSOCK(mode))
        kind = "a socket";
    return {Outcome::NotRegular, -1, kind, 0};
}

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Attempt waitForLock(int fd, const QDeadlineTimer& deadline) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return failed(errno);
        if (deadline.hasExpired())
            return {Outcome::Held, -1, {}, 0};
        QThread::msleep(kPollMs);
    }
    return {Outcome::Locked, fd, {}, 0};
}

enum class Entry {
    LockFile, // made when missing; never followed through a link
    TheFile,  // only locked when it exists; a link to a regular file counts
};

// Locks the regular file at `path`. Anything else there is never opened: a
// FIFO would block the open, a device may act on it, and a link for a lock
// file would make the program create a file wherever it points.
Attempt lockEntry(const QByteArray& path, Entry entry, const QDeadlineTimer& deadline) {
    const bool lockFile = entry == Entry::LockFile;
    const auto statOf = [&](struct stat* status) {
        return (lockFile ? ::lstat(path.constData(), status) : ::stat(path.constData(), status)) ==
               0;
    };
    for (;;) {
        struct stat status {};
        if (statOf(&status)) {
            if (!S_ISREG(status.st_mode))
                return notRegular(status.st_mode);
        } else if (!lockFile || errno != ENOENT) {
            return failed(errno);
        }
        // O_NONBLOCK: should a FIFO be put there after the check, its open
        // still returns at once, and fstat tells.
        const int flags =
            O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (lockFile ? O_CREAT | O_NOFOLLOW : 0);
        const int fd = ::open(path.constData(), flags, 0666);
        if (fd < 0)
            return lockFile && errno == ELOOP ? notRegular(S_IFLNK) : failed(errno);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return notRegular(opened.st_mode);
        }
        const Attempt attempt = waitForLock(fd, deadline);
        if (attempt.outcome != Outcome::Locked) {
            ::close(fd);
            return attempt;
        }
        // The instance that held it may have removed or replaced the entry
        // before letting go: a lock on what is no longer there guards nothing.
        if (statOf(&status) && sameEntry(status, opened))
            return attempt;
        ::close(fd);
    }
}

// Why the file itself could not be locked, for the warning log.
QByteArray whyNotItself(const QString& path, const Attempt& attempt) {
    if (attempt.outcome == Outcome::Failed && attempt.error == ENOENT)
        return EncodeFileNameBytes(path) + " does not exist yet";
    if (attempt.outcome == Outcome::NotRegular)
        return EncodeFileNameBytes(path) + " is " + attempt.reason;
    return EncodeFileNameBytes(path) + " cannot be locked either (" + attempt.reason + ')';
}

} // namespace

FileUpdateLock::FileUpdateLock(const QString& path)
    : lockPath_(EncodeFileNameBytes(path + QStringLiteral(".lock"))) {
    const QDeadlineTimer deadline(kWaitMs);
    const Attempt lockFile = lockEntry(lockPath_, Entry::LockFile, deadline);
    if (lockFile.outcome == Outcome::Held) {
        qWarning("Cannot lock %s for writing: another instance holds it", qUtf8Printable(path));
        return;
    }
    lockFileDescriptor_ = lockFile.fd;

    // Also locked where the lock file is taken: an instance that cannot make
    // one (its user may write the file, not the folder) locks only the file.
    const Attempt itself = lockEntry(EncodeFileNameBytes(path), Entry::TheFile, deadline);
    if (itself.outcome == Outcome::Held) {
        qWarning("Cannot lock %s for writing: another instance holds it", qUtf8Printable(path));
        release();
        return;
    }
    fileDescriptor_ = itself.fd;

    if (lockFile.outcome == Outcome::Locked) {
        // A missing file is made by this update; one that is not a regular
        // file is refused by the writer, which says so.
        locked_ = true;
    } else if (lockFile.outcome == Outcome::NotRegular) {
        locked_ = itself.outcome == Outcome::Locked;
        if (locked_)
            qWarning("%s is %s, not a lock file; %s itself is locked instead",
                     lockPath_.constData(), lockFile.reason.constData(), qUtf8Printable(path));
        else
            qWarning("Cannot lock %s for writing: %s is %s, not a lock file, and %s",
                     qUtf8Printable(path), lockPath_.constData(), lockFile.reason.constData(),
                     whyNotItself(path, itself).constData());
    } else {
        // The folder takes no lock file: the file itself is rewritten in place.
        locked_ = itself.outcome == Outcome::Locked;
        if (!locked_)
            qWarning("Cannot lock %s for writing: no lock file can be made (%s)",
                     qUtf8Printable(path), lockFile.reason.constData());
    }
}

FileUpdateLock::~FileUpdateLock() {
    release();
}

void FileUpdateLock::release() {
    if (fileDescriptor_ >= 0)
        ::close(fileDescriptor_); // releases its flock
    fileDescriptor_ = -1;
    if (lockFileDescriptor_ < 0)
        return;
    // Removed while still held, and only while it is the file this lock
    // holds; an instance waiting on it then sees it gone and makes its own.
    struct stat entry {};
    struct stat held {};
    if (::lstat(lockPath_.constData(), &entry) == 0 && ::fstat(lockFileDescriptor_, &held) == 0 &&
        sameEntry(entry, held))
        ::unlink(lockPath_.constData());
    ::close(lockFileDescriptor_);
    lockFileDescriptor_ = -1;
}
