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
// this user can write it, or create it; a program installed for everyone is
// not, so each user then keeps a file of their own,
// $XDG_CONFIG_HOME/pwforge/pwforge.ini (UserSettingsFile). Until that exists,
// the program folder's file is read, and the first write starts the user's
// file as a copy of it: an administrator's file gives the defaults.
QString UserSettingsFile();
QString SettingsFileForReading();
// True when this user cannot write the program folder's settings file, so
// that their settings live in UserSettingsFile.
bool SettingsArePerUser();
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
