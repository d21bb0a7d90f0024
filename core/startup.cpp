#include "startup.h"

#include "language.h"
#include "programstate.h"
#include "settingsfile.h"

bool PrepareStart(const QString& executablePath) {
    SetProgramPaths(executablePath);

    Settings.UseStyleXP = ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("UseStyleXP"),
                                  QStringLiteral("1")) != QLatin1String("0");
    // Visual styles are settled here, before any window exists.

    Settings.Language =
        ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("Language"), QString());
    LoadLanguage(Settings.Language);
    return true;
}
