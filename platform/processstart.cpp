#include "processstart.h"

#include <QFileInfo>
#include <QProcess>

bool StartExecutable(const QString& absolutePath) {
    // A relative name would make QProcess search PATH or the working folder.
    if (!QFileInfo(absolutePath).isAbsolute())
        return false;
    return QProcess::startDetached(absolutePath, {});
}
