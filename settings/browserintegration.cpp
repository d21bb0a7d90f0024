#include "browserintegration.h"

#include "clsregistry.h"

#include "core/productinfo.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/guidtext.h"

#include <utility>

#include <unistd.h>

namespace {

const QString kExtensionsKey =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Extensions\\");
// The browser's class for a button or menu entry that runs the program named under "Exec".
const QString kRunProgramClsid = QStringLiteral("{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}");
const QString kString = QStringLiteral("STRING");
const QString kMenuText = QStringLiteral("MenuText");

// The executable in the program folder; the settings file is named after it.
QString programExecutable() {
    return AppPath + ExecutableBaseName();
}

} // namespace

QString CreateGUID() {
    return GuidText::create();
}

BrowserEntry UpdateBrowserIntegration(bool Active, const QString& Location, bool ShowButton,
                                      bool ShowMenu) {
    clsRegistry& registry = Registry();

    QString guid = ReadSetting(SettingKeys::IEIntGUID).trimmed();
    // The GUID comes from a file anyone may edit: anything but a plain GUID
    // could name a key outside the extension's own.
    if (!GuidText::isWellFormed(guid))
        guid.clear();
    if (!guid.isEmpty()) {
        registry.DeleteKey(QStringLiteral("LM"), kExtensionsKey + guid);
        registry.DeleteKey(QStringLiteral("CU"), kExtensionsKey + guid);
    }

    if (!Active) {
        WriteSetting(SettingKeys::IEIntGUID, QString());
        return BrowserEntry::Done;
    }
    const BrowserEntry notWritten = Location.toUpper() == QLatin1String("LM") && ::geteuid() != 0
                                        ? BrowserEntry::NeedsAdministrator
                                        : BrowserEntry::NotWritten;
    if (guid.isEmpty()) {
        guid = CreateGUID();
        // An entry whose GUID is not on record could never be removed again.
        if (!WriteSetting(SettingKeys::IEIntGUID, guid))
            return BrowserEntry::NotWritten;
    }

    const QString key = kExtensionsKey + guid;
    const auto takeBack = [&] {
        registry.DeleteKey(Location, key);
        // With nothing left to remove, the GUID goes as it goes when the
        // entry is switched off.
        if (registry.KeyIsMissing(Location, key))
            WriteSetting(SettingKeys::IEIntGUID, QString());
        return notWritten;
    };
    const QString executable = programExecutable();
    const QString icon = executable + QStringLiteral(",1");
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("CLSID"), kRunProgramClsid},
        {QStringLiteral("ButtonText"), ProductInfo::name()},
        {QStringLiteral("Exec"), executable},
        {QStringLiteral("Icon"), icon},
        {QStringLiteral("HotIcon"), icon},
        {QStringLiteral("Default Visible"),
         ShowButton ? QStringLiteral("YES") : QStringLiteral("NO")},
    };
    for (const auto& [name, data] : values) {
        // Once one value is refused, the others would only repeat the reason.
        if (!registry.SetValue(Location, key, name, data, kString))
            return takeBack();
    }

    if (!ShowMenu) {
        registry.DeleteValue(Location, key, kMenuText);
    } else if (!registry.SetValue(Location, key, kMenuText, ProductInfo::name(), kString)) {
        return takeBack();
    }
    return BrowserEntry::Done;
}
