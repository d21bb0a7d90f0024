#include "wholefile.h"

#include <QSaveFile>
#include <QtDebug>

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // commit() alone can report success when its last flush fails (a full
    // disk, a file size limit), so every step is checked before the rename.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
    if (!written) {
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}
