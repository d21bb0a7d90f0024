// Reading and writing password files on disk: only regular files are ever
// opened, every write is whole and under the file's lock, and a file that
// changed since it was read is never written over.

#include "passwordfile.h"

#include "platform/filelock.h"
#include "platform/filenamebytes.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using Error = PasswordFile::Error;

namespace {

// A command-line update may wait longer for the lock than a window should:
// up to half a minute while others queue for the same file.
constexpr int kUpdateLockAttempts = 12;

Error errorOf(int error, const QString& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Error::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return Error::NoRights;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return Error::NoRoom;
    default:
        qWarning("%s: %s", qUtf8Printable(path), std::strerror(error));
        return Error::Failed;
    }
}

// The file a path names, its links followed, so that a linked password file
// is written where it is and its lock lies beside it; the path itself when
// it names nothing yet.
QString resolved(const QString& path) {
    char target[PATH_MAX];
    if (::realpath(EncodeFileNameBytes(path).constData(), target) == nullptr)
        return path;
    return DecodeFileNameBytes(target);
}

// Reads the regular file at `path` whole. Only its status is looked at
// before it is opened, so a FIFO (whose open would wait for a writer), a
// device or a socket is never opened; the open itself cannot block either,
// should a FIFO take the file's place in between.
Error readBytes(const QString& path, QByteArray* bytes) {
    const QByteArray name = EncodeFileNameBytes(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return errorOf(errno, path);
    if (!S_ISREG(status.st_mode))
        return Error::NotRegular;
    if (status.st_size > PasswordFile::kMaxFileBytes)
        return Error::TooLarge;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errorOf(errno, path);
    Error result = Error::None;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result = Error::NotRegular;
    } else {
        // The file may grow while it is read: no more than the limit and one byte.
        QByteArray content(qMin<qint64>(status.st_size, PasswordFile::kMaxFileBytes) + 1,
                           Qt::Uninitialized);
        qsizetype done = 0;
        for (;;) {
            if (done == content.size()) {
                if (done > PasswordFile::kMaxFileBytes) {
                    result = Error::TooLarge;
                    break;
                }
                content.resize(qMin<qint64>(done * 2, PasswordFile::kMaxFileBytes + 1));
            }
            const ssize_t n = ::read(fd, content.data() + done, size_t(content.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = errorOf(errno, path);
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        content.truncate(done);
        if (result == Error::None && content.contains('\0'))
            result = Error::Binary;
        if (result == Error::None)
            *bytes = std::move(content);
    }
    ::close(fd);
    return result;
}

// The lock file cannot even be written: the disk is full or a file size
// limit leaves no room for its few bytes.
bool noRoomIn(const QByteArray& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) == 0 &&
        (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0)
        return true;
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           limit.rlim_cur < 4096;
}

// Why no lock could be had: another writer holds it, this user cannot write
// there at all, or there is no room for the lock file.
Error lockError(const QString& path) {
    if (EntryExists(path + QStringLiteral(".lock")))
        return Error::Locked;
    const QByteArray folder = EncodeFileNameBytes(QFileInfo(path).absolutePath());
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return Error::Missing;
    if (::access(folder.constData(), W_OK) != 0 &&
        ::access(EncodeFileNameBytes(path).constData(), W_OK) != 0)
        return Error::NoRights;
    return noRoomIn(folder) ? Error::NoRoom : Error::Locked;
}

Error write(const QString& path, const QByteArray& content) {
    int error = 0;
    if (WriteWholeFileKeepingOwner(path, content, &error))
        return Error::None;
    const Error result = errorOf(error, path);
    return result == Error::Missing ? Error::NoRights : result; // the folder went away
}

} // namespace

Error PasswordFile::read(const QString& path, PasswordFile* file) {
    QByteArray bytes;
    const Error error = readBytes(path, &bytes);
    if (error == Error::None)
        *file = fromBytes(bytes);
    return error;
}

Error PasswordFile::save(const QString& path) {
    const QString target = resolved(path);
    const FileUpdateLock lock(target);
    if (!lock.isLocked())
        return lockError(target);
    QByteArray onDisk;
    const Error error = readBytes(target, &onDisk);
    if (error == Error::Missing)
        return Error::ChangedOnDisk; // removed since it was read
    if (error != Error::None)
        return error;
    if (digestOf(onDisk) != readDigest_)
        return Error::ChangedOnDisk;
    if (!modified_)
        return Error::None; // the file on disk is already this
    const QByteArray bytes = toBytes();
    const Error written = write(target, bytes);
    if (written == Error::None) {
        readDigest_ = digestOf(bytes);
        modified_ = false;
    }
    return written;
}

Error PasswordFile::create(const QString& path, const PasswordFile& content) {
    const QString target = resolved(path);
    const FileUpdateLock lock(target);
    if (!lock.isLocked())
        return lockError(target);
    struct stat status {};
    if (::stat(EncodeFileNameBytes(target).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return Error::NotRegular;
    return write(target, content.toBytes());
}

Error PasswordFile::update(const QString& path, bool mayCreate,
                           const std::function<bool(PasswordFile&)>& edit) {
    const QString target = resolved(path);
    std::optional<FileUpdateLock> lock;
    for (int attempt = 0; attempt < kUpdateLockAttempts && !(lock && lock->isLocked()); ++attempt)
        lock.emplace(target);
    if (!lock->isLocked())
        return lockError(target);
    QByteArray bytes;
    const Error error = readBytes(target, &bytes);
    if (error != Error::None && !(error == Error::Missing && mayCreate))
        return error;
    // Read under the lock that the write keeps: no digest to compare against.
    PasswordFile file = parsed(bytes);
    if (!edit(file))
        return Error::None;
    return write(target, file.toBytes());
}
