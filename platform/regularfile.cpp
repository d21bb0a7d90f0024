#include "regularfile.h"

#include "filenamebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(const QString& path, QFile& file) {
    // O_NONBLOCK lets the open of a FIFO return at once; it is dropped again
    // once the entry is known to be a regular file.
    const int fd = ::open(EncodeFileNameBytes(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool IsRegularFile(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(EncodeFileNameBytes(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

bool EntryExists(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::lstat(EncodeFileNameBytes(path).constData(), &status) == 0;
}
