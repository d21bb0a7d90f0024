/*
 * Deletes a file, first giving its owner write permission unless the entry is a symbolic link. A
 * missing entry counts as success, a real folder as failure.
 */
#include "fileremoval.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

bool RemoveFileForced(const QString& path) {
    const QFileInfo entry(path);
    // A dangling link reports exists() false but isSymLink() true, so it is still removed.
    if (!entry.exists() && !entry.isSymLink())
        return true;
    if (entry.isDir() && !entry.isSymLink())
        return false;
    // Permissions of a link's target are not ours to change.
    if (!entry.isSymLink())
        QFile::setPermissions(path, entry.permissions() | QFileDevice::WriteOwner);
    QFile file(path);
    if (file.remove())
        return true;
    qWarning("Cannot remove %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return false;
}
