#pragma once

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
// Work factors; empty means the hash library's default, other values are
// clamped to the method's range (bcrypt 4-31, rounds 1000-999999999, yescrypt 1-11).
inline constexpr SettingKey BcryptCost{QLatin1String("BcryptCost"), QLatin1String("")};
inline constexpr SettingKey ShaRounds{QLatin1String("ShaRounds"), QLatin1String("")};
inline constexpr SettingKey YescryptCost{QLatin1String("YescryptCost"), QLatin1String("")};

} // namespace SettingKeys
