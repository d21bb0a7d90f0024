#include "startup.h"

#include "programstate.h"
#include "settingsfile.h"

bool PrepareStart(const QString& executablePath) {
    SetProgramPaths(executablePath);

    Settings.UseStyleXP = ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("UseStyleXP"),
                                  QStringLiteral("1")) != QLatin1String("0");
    // Visual styles are settled here, before any window exists.

    Settings.Language =
        ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("Language"), QString());
    // The language named by the settings is loaded here.
    return true;
}
