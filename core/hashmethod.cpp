#include "hashmethod.h"

#include "settingsfile.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

QLatin1String latin1(std::string_view text) {
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HashMethod HashMethodFromSetting(const QString& value) {
    const QString trimmed = value.trimmed();
    for (int i = 0; i < kHashMethodCount; ++i)
        if (trimmed.compare(latin1(FormOf(static_cast<HashMethod>(i)).settingValue),
                            Qt::CaseInsensitive) == 0)
            return static_cast<HashMethod>(i);
    return HashMethod::DES;
}

QString HashMethodSettingValue(HashMethod method) {
    return latin1(FormOf(method).settingValue);
}

int WorkFactorSetting(HashMethod method) {
    const WorkFactorRange& range = FormOf(method).workFactor;
    if (!range.exists())
        return 0;
    const SettingKey key = SettingKeys::WorkFactorKey(range);
    bool ok = false;
    const qlonglong value = ReadSetting(key).trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    // Out-of-range numbers become the nearest end the library still clamps.
    return static_cast<int>(std::clamp<qlonglong>(value, 1, std::numeric_limits<int>::max()));
}
