#include "startup.h"

#include "language.h"
#include "manifest.h"
#include "programstate.h"
#include "settingsfile.h"

bool PrepareStart(const QString& executablePath, const std::function<bool()>& restart) {
    SetProgramPaths(executablePath);

    Settings.UseStyleXP = ReadSetting(SettingKeys::UseStyleXP) != QLatin1String("0");
    // A manifest only takes effect in a process that starts with it, hence
    // the restart before any window exists.
    if (Settings.UseStyleXP && WriteManifest() && restart())
        return false;

    Settings.Language = ReadSetting(SettingKeys::Language);
    LoadLanguage(Settings.Language);
    return true;
}
