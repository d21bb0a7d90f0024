#include "wholefile.h"

#include "filenamebytes.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs `step(done)` (a pread or pwrite at offset `done`) until `size` bytes
// have gone through; false on an error or an early end of file.
template <typename Step>
bool transferAll(qsizetype size, Step step) {
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAllAt(int fd, const QByteArray& content) {
    return transferAll(content.size(), [&](qsizetype done) {
        return ::pwrite(fd, content.constData() + done, static_cast<size_t>(content.size() - done),
                        done);
    });
}

bool readAll(int fd, QByteArray* content) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    content->resize(status.st_size);
    return transferAll(content->size(), [&](qsizetype done) {
        return ::pread(fd, content->data() + done, static_cast<size_t>(content->size() - done),
                       done);
    });
}

// Overwrites the regular file at `path` without replacing it. Claiming the
// room first (posix_fallocate) makes a full disk or a size limit fail before
// any old byte is touched; should a write fail all the same, the old content
// goes back.
bool rewriteInPlace(const QString& path, const QByteArray& content) {
    const int fd = ::open(EncodeFileNameBytes(path).constData(),
                          O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    QByteArray old;
    bool done = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && readAll(fd, &old);
    if (done && !content.isEmpty()) {
        // posix_fallocate reports its error as its result, not in errno.
        errno = ::posix_fallocate(fd, 0, content.size());
        done = errno == 0;
    }
    if (done) {
        done = writeAllAt(fd, content) &&
               ::ftruncate(fd, content.size()) == 0 && ::fsync(fd) == 0;
        const bool restored =
            !done && writeAllAt(fd, old) && ::ftruncate(fd, old.size()) == 0;
        Q_UNUSED(restored); // nothing more can be done when even that fails
    }
    const int error = errno;
    ::close(fd);
    if (!done)
        qWarning("Cannot write %s in place: %s", qUtf8Printable(path), std::strerror(error));
    errno = error;
    return done;
}

// The temporary file could not be made: only then is writing in place an
// option, and only for an existing file this user may write.
bool folderRefusesButFileAllows(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() &&
           ::access(EncodeFileNameBytes(file.absolutePath()).constData(), W_OK) != 0 &&
           ::access(EncodeFileNameBytes(path).constData(), W_OK) == 0;
}

// The umask without changing it (umask() would, for every thread).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// Gives the new file the owner, group and mode it must have (the mode after
// the owner: a change of owner clears the set-ID bits). For a new file only
// the mode, as open(2) would make it.
bool giveOwnerAndMode(int fd, const struct stat* keep) {
    if (!keep)
        return ::fchmod(fd, 0666 & ~currentUmask()) == 0;
    return ::fchown(fd, keep->st_uid, keep->st_gid) == 0 &&
           ::fchmod(fd, keep->st_mode & 07777) == 0;
}

// With `keepOwner` the new file takes over the owner, group and mode of the
// file it replaces; without, they are left to QSaveFile. Sets errno on failure.
bool writeWhole(const QString& path, const QByteArray& content, bool keepOwner) {
    struct stat status {};
    const bool exists = keepOwner && ::stat(EncodeFileNameBytes(path).constData(), &status) == 0;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        if (folderRefusesButFileAllows(path))
            return rewriteInPlace(path, content);
        const int error = errno != 0 ? errno : EACCES;
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        errno = error;
        return false;
    }
    if (keepOwner && !giveOwnerAndMode(file.handle(), exists ? &status : nullptr)) {
        // Only the file's owner or root may hand a file to its owner and
        // group; anyone else who may write the file rewrites it in place.
        const int error = errno;
        file.cancelWriting();
        if (exists && ::access(EncodeFileNameBytes(path).constData(), W_OK) == 0)
            return rewriteInPlace(path, content);
        qWarning("Cannot write %s with its owner, group and mode: %s", qUtf8Printable(path),
                 std::strerror(error));
        errno = error;
        return false;
    }
    // commit() alone can report success when its last flush fails (a full
    // disk, a file size limit), so every step is checked before the rename.
    errno = 0;
    if (file.write(content) != content.size() || !file.flush()) {
        // Qt may only say "unknown error" here; the system's reason is the
        // one a person needs (a full disk, a size limit).
        const int error = errno;
        qWarning("Cannot write %s: %s", qUtf8Printable(path),
                 error != 0 ? std::strerror(error) : qUtf8Printable(file.errorString()));
        file.cancelWriting();
        errno = error != 0 ? error : EIO;
        return false;
    }
    if (!file.commit()) {
        const int error = errno != 0 ? errno : EIO;
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        errno = error;
        return false;
    }
    return true;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    return writeWhole(path, content, false);
}

bool WriteWholeFileKeepingOwner(const QString& path, const QByteArray& content, int* error) {
    const bool written = writeWhole(path, content, true);
    if (error)
        *error = written ? 0 : errno;
    return written;
}
