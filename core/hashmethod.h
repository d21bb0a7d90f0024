#pragma once

#include "settingskeys.h"

#include <QString>

// The hash methods the main window offers, in menu order. The values are the
// hash library's PwforgeMethod codes.
enum class HashMethod { DES = 0, APR1 = 1, Bcrypt = 2, SHA256 = 3, SHA512 = 4, Yescrypt = 5 };

inline constexpr int kHashMethodCount = 6;

// The method a stored HashMethod value names (any case); DES for a missing or
// unknown value, so an old settings file keeps the old behaviour.
HashMethod HashMethodFromSetting(const QString& value);

// What is stored for `method`: DES, APR1, BCRYPT, SHA256, SHA512 or YESCRYPT.
QString HashMethodSettingValue(HashMethod method);

// The work factor the settings file asks for `method`: the whole number under
// its key, 0 (the library's default) when the key is missing, not a number or
// the method has none. The library clamps it to what the method allows.
int WorkFactorSetting(HashMethod method);
