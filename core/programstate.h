#pragma once

#include <QHash>
#include <QList>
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

// The loaded translation, keyed by lower-cased text key; empty for the
// built-in German texts.
inline QHash<QString, QString> LangTexts;

// One item of the language menu: entry 0 is the built-in German language
// (both fields empty), the others follow the menu's order.
struct LangFileEntry {
    QString FileName;    // the language file's name without folder
    QString DisplayName; // what GetLanguageName gave for it
};
inline QList<LangFileEntry> LangFiles;

// The folder of `executablePath` with a trailing "/", and the settings file
// beside it, named after the executable.
void SetProgramPaths(const QString& executablePath);

// The executable's name without folder and extension; the settings file and
// the manifest are named after it.
QString ExecutableBaseName();

// AppPath + "Language/": where the language files and their flags live.
QString LanguageFolder();
