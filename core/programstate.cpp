/*
 * Derives the program-wide paths from where the executable lies. SetProgramPaths must run first,
 * because the other two functions read the AppPath and IniFile values it fills.
 */
#include "programstate.h"

#include <QFileInfo>

void SetProgramPaths(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    AppPath = executable.absolutePath();
    if (!AppPath.endsWith(QLatin1Char('/')))
        AppPath += QLatin1Char('/');
    IniFile = AppPath + executable.completeBaseName() + QStringLiteral(".ini");
}

QString ExecutableBaseName() {
    return QFileInfo(IniFile).completeBaseName();
}

QString LanguageFolder() {
    return AppPath + QStringLiteral("Language/");
}
