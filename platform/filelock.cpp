#include "filelock.h"

#include "filenamebytes.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Another instance holds the lock only for one small write; longer than this
// means it hangs, and the update is given up rather than freezing a window.
constexpr int kWaitMs = 2500;

} // namespace

FileUpdateLock::FileUpdateLock(const QString& path) : lockFile_(path + QStringLiteral(".lock")) {
    // A lock left by a crashed instance is stale long before this.
    lockFile_.setStaleLockTime(10000);
    locked_ = lockFile_.tryLock(kWaitMs);
    if (!locked_ && lockFile_.error() == QLockFile::PermissionError)
        locked_ = lockFileItself(path);
    if (!locked_)
        qWarning("Cannot lock %s for writing: %s", qUtf8Printable(path),
                 lockFile_.error() == QLockFile::LockFailedError ? "another instance holds it"
                                                                 : "no lock file can be made");
}

FileUpdateLock::~FileUpdateLock() {
    if (fileDescriptor_ >= 0)
        ::close(fileDescriptor_); // releases the flock
}

bool FileUpdateLock::lockFileItself(const QString& path) {
    fileDescriptor_ = ::open(EncodeFileNameBytes(path).constData(),
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fileDescriptor_ < 0)
        return false;
    const QDeadlineTimer deadline(kWaitMs);
    while (::flock(fileDescriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
