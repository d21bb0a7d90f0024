#include "settingsfile.h"

#include "programstate.h"

#include "platform/privateprofile.h"

#include <QFileInfo>

namespace {
constexpr int kReceiveBufferSize = 10240;
}

QString ReadIni(const QString& File, const QString& Section, const QString& Key,
                const QString& Default) {
    const QString value =
        PrivateProfile::readString(File, Section, Key, Default, kReceiveBufferSize);
    return value.isEmpty() ? Default : value;
}

bool WriteIni(const QString& File, const QString& Section, const QString& Key,
              const QString& Value) {
    return PrivateProfile::writeString(File, Section, Key, Value);
}

QString ReadSetting(const SettingKey& Key) {
    return ReadIni(IniFile, SettingKeys::kSection, Key.name, Key.fallback);
}

bool WriteSetting(const SettingKey& Key, const QString& Value) {
    return WriteIni(IniFile, SettingKeys::kSection, Key.name, Value);
}

bool FileExists(const QString& Path) {
    if (Path.isEmpty())
        return false;
    const QFileInfo entry(Path);
    return entry.exists() && !entry.isDir();
}
