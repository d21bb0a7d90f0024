#pragma once

#include <QString>

// Program-wide state, set up at start-up and alive until the process ends.

struct SettingsRecord {
    bool UseStyleXP = false;
    QString Language;     // a language file name, "Intern" or empty
    int HidePassword = 0; // 0 or 1, as read when the main window loads
};

inline QString AppPath; // the program folder, always ending in "/"
inline QString IniFile; // AppPath + executable base name + ".ini"
inline SettingsRecord Settings;

// The folder of `executablePath` with a trailing "/", and the settings file
// beside it, named after the executable.
void SetProgramPaths(const QString& executablePath);
