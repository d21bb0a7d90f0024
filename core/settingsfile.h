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

// The value of `Key` in the program's settings file (IniFile), or the key's
// fallback from the table of settings keys.
QString ReadSetting(const SettingKey& Key);

// Stores `Value` under `Key` in the program's settings file; as WriteIni.
bool WriteSetting(const SettingKey& Key, const QString& Value);

// True only for an existing entry that is not a folder; never fails.
bool FileExists(const QString& Path);
