/*
 * Finds the running executable's path by reading the /proc/self/exe link. A path whose bytes
 * survive Qt's decode and encode round trip is returned as it is. Otherwise only the file name has
 * to survive, and the folder is reached through a descriptor left open under /proc/self/fd.
 */
#include "executablepath.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> linkTarget(const char* link) {
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link, target.data(), static_cast<size_t>(target.size()));
    // A target that fills the whole buffer may have been cut off, so it is refused along with an
    // error or an empty result.
    if (length <= 0 || length >= target.size())
        return std::nullopt;
    target.truncate(length);
    return target;
}

bool survivesQt(const QByteArray& bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

} // namespace

std::optional<QString> RunningExecutablePath() {
    const std::optional<QByteArray> path = linkTarget("/proc/self/exe");
    if (!path || !path->startsWith('/'))
        return std::nullopt;
    if (survivesQt(*path))
        return QFile::decodeName(*path);

    const qsizetype slash = path->lastIndexOf('/');
    const QByteArray name = path->sliced(slash + 1);
    if (name.isEmpty() || !survivesQt(name))
        return std::nullopt; // the settings file is named after the executable
    const QByteArray folder = slash == 0 ? QByteArray("/") : path->first(slash);
    // Deliberately never closed: the program folder is reached through it.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return QStringLiteral("/proc/self/fd/%1/").arg(fd) + QFile::decodeName(name);
}
