#include "browserintegration.h"

#include "clsregistry.h"

#include "core/productinfo.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/guidtext.h"

#include <utility>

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

void UpdateBrowserIntegration(bool Active, const QString& Location, bool ShowButton,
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
        return;
    }
    if (guid.isEmpty()) {
        guid = CreateGUID();
        // An entry whose GUID is not on record could never be removed again.
        if (!WriteSetting(SettingKeys::IEIntGUID, guid))
            return;
    }

    const QString key = kExtensionsKey + guid;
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
    for (const auto& [name, data] : values)
        registry.SetValue(Location, key, name, data, kString);

    if (ShowMenu)
        registry.SetValue(Location, key, kMenuText, ProductInfo::name(), kString);
    else
        registry.DeleteValue(Location, key, kMenuText);
}
