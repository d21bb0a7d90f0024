#include "settingsfile.h"

#include "programstate.h"

#include "platform/filelock.h"
#include "platform/filenamebytes.h"
#include "platform/privateprofile.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"
#include "platform/xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <unistd.h>

namespace {
constexpr int kReceiveBufferSize = 10240;

// Asks the system, which knows this user's rights (groups, root, ACLs)
// better than the permission bits do. A folder that takes new files takes a
// new settings file or replaces the old one; without it, an existing file
// may still be rewritten in place.
bool userCanWrite(const QString& file) {
    const QFileInfo entry(file);
    if (::access(EncodeFileNameBytes(entry.absolutePath()).constData(), W_OK | X_OK) == 0)
        return true;
    return IsRegularFile(file) && ::access(EncodeFileNameBytes(file).constData(), W_OK) == 0;
}

bool startUserFile(const QString& userFile) {
    const QString folder = QFileInfo(userFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning("Cannot write the settings: the program folder is not writable and %s "
                 "cannot be made",
                 qUtf8Printable(folder));
        return false;
    }
    // Two instances may start it at once: the second must not copy over what
    // the first has already written there.
    const FileUpdateLock lock(userFile);
    if (!lock.isLocked())
        return false;
    if (FileExists(userFile))
        return true;
    const QString defaultsFile = DefaultSettingsFile();
    if (!FileExists(defaultsFile))
        return true; // the first write creates it
    QFile defaults;
    if (!OpenRegularFile(defaultsFile, defaults))
        return true; // nothing to copy from; start empty
    return WriteWholeFile(userFile, defaults.readAll());
}
} // namespace

QString UserSettingsFile() {
    return UserConfigFolder() + QStringLiteral("/pwforge/pwforge.ini");
}

QString SystemWideMarkerFile() {
    return AppPath + QStringLiteral("system-wide.ini");
}

bool InstalledForAllUsers() {
    return IsRegularFile(SystemWideMarkerFile());
}

QString DefaultSettingsFile() {
    if (!InstalledForAllUsers())
        return IniFile;
    // A relative name would depend on the folder the program starts in.
    const QString named =
        ReadIni(SystemWideMarkerFile(), QStringLiteral("Install"), QStringLiteral("Defaults"), {});
    return QDir::isAbsolutePath(named) ? named : QString();
}

// Root can write an installed program folder too; the marker keeps root's
// choices out of it, where they would become every user's defaults.
bool SettingsArePerUser() {
    return InstalledForAllUsers() || !userCanWrite(IniFile);
}

QString SettingsFileForReading() {
    if (!SettingsArePerUser())
        return IniFile;
    const QString userFile = UserSettingsFile();
    return FileExists(userFile) ? userFile : DefaultSettingsFile();
}

QString SettingsFileForWriting() {
    if (!SettingsArePerUser())
        return IniFile;
    const QString userFile = UserSettingsFile();
    if (FileExists(userFile) || startUserFile(userFile))
        return userFile;
    return QString();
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
    return ReadIni(SettingsFileForReading(), SettingKeys::kSection, Key.name, Key.fallback);
}

bool WriteSetting(const SettingKey& Key, const QString& Value) {
    const QString file = SettingsFileForWriting();
    return !file.isEmpty() && WriteIni(file, SettingKeys::kSection, Key.name, Value);
}

bool FileExists(const QString& Path) {
    if (Path.isEmpty())
        return false;
    const QFileInfo entry(Path);
    return entry.exists() && !entry.isDir();
}
