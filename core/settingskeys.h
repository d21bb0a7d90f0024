#pragma once

#include "hashlib/methodtable.h"

#include <QLatin1String>

// The settings file's one section and every key in it, each with the value
// that stands when the key is missing or empty. Readers and writers name the
// keys only through this table.
struct SettingKey {
    QLatin1String name;
    QLatin1String fallback;
};

namespace SettingKeys {

inline constexpr QLatin1String kSection("Settings");

inline constexpr SettingKey UseStyleXP{QLatin1String("UseStyleXP"), QLatin1String("1")};
inline constexpr SettingKey Language{QLatin1String("Language"), QLatin1String("")};
inline constexpr SettingKey HidePassword{QLatin1String("HidePassword"), QLatin1String("1")};
inline constexpr SettingKey IEIntActive{QLatin1String("IEIntActive"), QLatin1String("0")};
inline constexpr SettingKey IEIntLocation{QLatin1String("IEIntLocation"), QLatin1String("LM")};
inline constexpr SettingKey IEIntShowButton{QLatin1String("IEIntShowButton"), QLatin1String("1")};
inline constexpr SettingKey IEIntShowMenu{QLatin1String("IEIntShowMenu"), QLatin1String("1")};
inline constexpr SettingKey IEIntGUID{QLatin1String("IEIntGUID"), QLatin1String("")};
// DES, APR1, BCRYPT, SHA256, SHA512 or YESCRYPT; anything else means DES.
inline constexpr SettingKey HashMethod{QLatin1String("HashMethod"), QLatin1String("DES")};
// Work factors, named in the method table (hashlib/methodtable.h) with their
// ranges; empty means the method's default, other values go to the nearest
// end of the range.
constexpr SettingKey WorkFactorKey(const WorkFactorRange& range) {
    return {
        QLatin1String(range.settingsKey.data(), static_cast<qsizetype>(range.settingsKey.size())),
        QLatin1String("")};
}
inline constexpr SettingKey BcryptCost = WorkFactorKey(kBcryptCost);
inline constexpr SettingKey ShaRounds = WorkFactorKey(kShaCryptRounds);
inline constexpr SettingKey YescryptCost = WorkFactorKey(kYescryptCost);

} // namespace SettingKeys
