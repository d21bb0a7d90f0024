/*
 * Maps text root names and value-type words to the store's enums and forwards each call, answering
 * true only when the store returns kSuccess. Unknown names become Root::None or kTypeNone and are
 * passed on unchanged.
 */
#include "clsregistry.h"

#include <QHash>

using namespace RegistryStore;

bool clsRegistry::DeleteKey(const QString& sKeyRoot, const QString& KeyName) {
    return deleteKey(GetRootKey(sKeyRoot), KeyName) == kSuccess;
}

bool clsRegistry::SetValue(const QString& sKeyRoot, const QString& KeyName,
                           const QString& ValueName, const QString& ValueWert,
                           const QString& sValueFormat) {
    const Root root = GetRootKey(sKeyRoot);
    const quint32 type = GetValueType(sValueFormat);
    // The key is created before any value is written, so a key may stay behind when the value
    // write fails; UpdateBrowserIntegration's takeBack deletes it then.
    if (createKey(root, KeyName) != kSuccess)
        return false;
    // The whole encoded text, so that a value with non-ASCII characters is not cut.
    QByteArray data = ValueWert.toUtf8();
    if (type == kTypeDword) {
        // An empty text becomes one NUL byte, then padding and truncation give exactly four bytes:
        // "AB" becomes 'A', 'B', 0, 0 and "ABCDEF" keeps "ABCD".
        if (data.isEmpty())
            data = QByteArray(1, '\0');
        data = data.leftJustified(4, '\0', true);
    }
    return setValue(root, KeyName, ValueName, Value{type, data}) == kSuccess;
}

bool clsRegistry::DeleteValue(const QString& sKeyRoot, const QString& KeyName,
                              const QString& ValName) {
    const Root root = GetRootKey(sKeyRoot);
    // A key that does not open gives false without any delete being attempted.
    if (openKey(root, KeyName) != kSuccess)
        return false;
    return deleteValue(root, KeyName, ValName) == kSuccess;
}

bool clsRegistry::KeyIsMissing(const QString& sKeyRoot, const QString& KeyName) {
    // Any other result, success or another error such as missing rights, counts as not missing, so
    // a caller keeps the GUID when it cannot tell.
    return openKey(GetRootKey(sKeyRoot), KeyName) == kNotFound;
}

Root clsRegistry::GetRootKey(const QString& sKeyRoot) {
    static const QHash<QString, Root> roots = {
        {QStringLiteral("CR"), Root::ClassesRoot},     {QStringLiteral("CU"), Root::CurrentUser},
        {QStringLiteral("LM"), Root::LocalMachine},    {QStringLiteral("US"), Root::Users},
        {QStringLiteral("PD"), Root::PerformanceData}, {QStringLiteral("CC"), Root::CurrentConfig},
        {QStringLiteral("DD"), Root::DynData},
    };
    // Looking up in upper case makes "cu" and "CU" the same root.
    return roots.value(sKeyRoot.toUpper(), Root::None);
}

quint32 clsRegistry::GetValueType(const QString& sValueFormat) {
    static const QHash<QString, quint32> types = {
        {QStringLiteral("STRING"), kTypeString},
        {QStringLiteral("MULTI"), kTypeMultiString},
        {QStringLiteral("BINARY"), kTypeBinary},
        {QStringLiteral("DWORD"), kTypeDword},
    };
    return types.value(sValueFormat.toUpper(), kTypeNone);
}

clsRegistry& Registry() {
    // The function-local static is built on the first call; C++11 makes its initialisation
    // thread-safe.
    static clsRegistry registry;
    return registry;
}
