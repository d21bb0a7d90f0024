#include "startup.h"

#include "language.h"
#include "manifest.h"
#include "programstate.h"
#include "settingsfile.h"
#include "visualstyle.h"

bool PrepareStart(const QString& executablePath, const std::function<bool()>& restart) {
    SetProgramPaths(executablePath);

    Settings.UseStyleXP = ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("UseStyleXP"),
                                  QStringLiteral("1")) != QLatin1String("0");
    // Visual styles are settled here, before any window exists. A manifest
    // only takes effect in a process that starts with it, hence the restart.
    if (Settings.UseStyleXP && WriteManifest() && restart())
        return false;
    ApplyVisualStyle();

    Settings.Language =
        ReadIni(IniFile, QStringLiteral("Settings"), QStringLiteral("Language"), QString());
    LoadLanguage(Settings.Language);
    return true;
}
