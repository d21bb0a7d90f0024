/*
 * Converts between the stored method text and HashMethod, and reads a method's work factor from
 * the settings file, clamped to the method's range.
 */
#include "hashmethod.h"

#include "settingsfile.h"

#include <algorithm>
#include <limits>

namespace {

QLatin1String latin1(std::string_view text) {
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HashMethod HashMethodFromSetting(const QString& value) {
    const QString trimmed = value.trimmed();
    // Each index is compared case-insensitively after trimming, and the first match wins.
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
    const QString text = ReadSetting(SettingKeys::WorkFactorKey(range)).trimmed();
    // A whole number, however long: one too large for any integer type is
    // still beyond the end of the range it goes to.
    const bool negative = text.startsWith(QLatin1Char('-'));
    // "+12" leaves "12"; a lone "-" leaves nothing, so the result is 0.
    const QStringView digits =
        QStringView(text).sliced(negative || text.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(),
                                         [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return 0;
    bool ok = false;
    qlonglong value = text.toLongLong(&ok);
    // Because the digits were already checked, the conversion fails only on overflow; thirty nines
    // become the qlonglong maximum and then the range maximum.
    if (!ok)
        value = negative ? std::numeric_limits<qlonglong>::min()
                         : std::numeric_limits<qlonglong>::max();
    return static_cast<int>(std::clamp<qlonglong>(value, range.minimum, range.maximum));
}
