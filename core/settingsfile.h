#pragma once

#include "settingskeys.h"

#include <QString>

// The value of `Key` in `File`; `Default` when the file, the section or the key
// is missing or the value is empty. Long values are cut as the platform cuts them.
QString ReadIni(const QString& File, const QString& Section, const QString& Key,
                const QString& Default);

// True when the value was stored. Callers may ignore a failure: the value is lost.
bool WriteIni(const QString& File, const QString& Section, const QString& Key,
              const QString& Value);

// Where the settings live. The program folder's file (IniFile) is used when
// this user can write it, or create it, and the folder is not installed for
// all users; otherwise each user keeps a file of their own,
// $XDG_CONFIG_HOME/pwforge/pwforge.ini (UserSettingsFile). Until that exists,
// the defaults file is read (DefaultSettingsFile), and the first write starts
// the user's file as a copy of it.
QString UserSettingsFile();
QString SettingsFileForReading();
// True when the settings live in UserSettingsFile: the program folder is
// installed for all users, or this user cannot write its settings file.
bool SettingsArePerUser();

// An installation for all users leaves a marker in the program folder,
// AppPath + "system-wide.ini". Such a folder belongs to the package or the
// administrator: running the program never changes a file in it, root
// included (no settings file, no manifest written or removed). Its
// "[Install]" section names the administrator's defaults file ("Defaults",
// an absolute path such as /etc/pwforge/pwforge.ini). Any other folder is
// portable: its settings live beside the executable when this user can
// write them there.
QString SystemWideMarkerFile();
bool InstalledForAllUsers();
// Gives the defaults of a user without a settings file of their own: in an
// installation for all users, the file its marker names (empty when it
// names none); elsewhere the program folder's file.
QString DefaultSettingsFile();
// Starts the user's file when that is the one to write; empty when it cannot
// be started (the write is then lost).
QString SettingsFileForWriting();

// The value of `Key` in the settings file (SettingsFileForReading), or the
// key's fallback from the table of settings keys.
QString ReadSetting(const SettingKey& Key);

// Stores `Value` under `Key` in the settings file (SettingsFileForWriting);
// as WriteIni.
bool WriteSetting(const SettingKey& Key, const QString& Value);

// True only for an existing entry that is not a folder; never fails.
bool FileExists(const QString& Path);
