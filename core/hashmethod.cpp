#include "hashmethod.h"

#include "settingsfile.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

const std::array<QLatin1String, kHashMethodCount> kSettingValues = {
    QLatin1String("DES"),    QLatin1String("APR1"),   QLatin1String("BCRYPT"),
    QLatin1String("SHA256"), QLatin1String("SHA512"), QLatin1String("YESCRYPT")};

} // namespace

HashMethod HashMethodFromSetting(const QString& value) {
    const QString trimmed = value.trimmed();
    for (int i = 0; i < kHashMethodCount; ++i)
        if (trimmed.compare(kSettingValues[static_cast<std::size_t>(i)], Qt::CaseInsensitive) == 0)
            return static_cast<HashMethod>(i);
    return HashMethod::DES;
}

QString HashMethodSettingValue(HashMethod method) {
    return kSettingValues[static_cast<std::size_t>(method)];
}

int WorkFactorSetting(HashMethod method) {
    const SettingKey* key = nullptr;
    switch (method) {
    case HashMethod::Bcrypt:
        key = &SettingKeys::BcryptCost;
        break;
    case HashMethod::SHA256:
    case HashMethod::SHA512:
        key = &SettingKeys::ShaRounds;
        break;
    case HashMethod::Yescrypt:
        key = &SettingKeys::YescryptCost;
        break;
    default:
        return 0;
    }
    bool ok = false;
    const qlonglong value = ReadSetting(*key).trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    // Out-of-range numbers become the nearest end the library still clamps.
    return static_cast<int>(std::clamp<qlonglong>(value, 1, std::numeric_limits<int>::max()));
}
