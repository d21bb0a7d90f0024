/*
 * Resolves the user's config and data folders from Qt's writable locations. Whenever Qt returns a
 * relative path, it falls back to a fixed folder below the home folder.
 */
#include "xdgfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Qt takes the variable as it stands, relative or not.
QString absoluteOr(QStandardPaths::StandardLocation location, const QString& belowHome) {
    const QString folder = QStandardPaths::writableLocation(location);
    // An empty result is not absolute either, so it also falls back.
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + belowHome;
}

} // namespace

QString UserConfigFolder() {
    return absoluteOr(QStandardPaths::GenericConfigLocation, QStringLiteral("/.config"));
}

QString UserDataFolder() {
    return absoluteOr(QStandardPaths::GenericDataLocation, QStringLiteral("/.local/share"));
}
