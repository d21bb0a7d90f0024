#pragma once

#include "hashlib/methodtable.h"
#include "settingskeys.h"

#include <QString>

// The hash methods the main window offers, in menu order. The values are the
// hash library's PwforgeMethod codes.
enum class HashMethod { DES = 0, APR1 = 1, Bcrypt = 2, SHA256 = 3, SHA512 = 4, Yescrypt = 5 };

inline constexpr int kHashMethodCount = 6;

static_assert(kHashMethodCount == static_cast<int>(kMadeMethodCount));
static_assert(static_cast<int>(HashMethod::DES) == PWFORGE_DES &&
              static_cast<int>(HashMethod::APR1) == PWFORGE_APR1 &&
              static_cast<int>(HashMethod::Bcrypt) == PWFORGE_BCRYPT &&
              static_cast<int>(HashMethod::SHA256) == PWFORGE_SHA256 &&
              static_cast<int>(HashMethod::SHA512) == PWFORGE_SHA512 &&
              static_cast<int>(HashMethod::Yescrypt) == PWFORGE_YESCRYPT,
              "HashMethod values are the hash library's method codes");

// The table's line of the form the program makes for `method`.
inline const HashForm& FormOf(HashMethod method) {
    return kHashForms[static_cast<std::size_t>(method)];
}

// The method a stored HashMethod value names (any case); DES for a missing or
// unknown value, so an old settings file keeps the old behaviour.
HashMethod HashMethodFromSetting(const QString& value);

// What is stored for `method`: DES, APR1, BCRYPT, SHA256, SHA512 or YESCRYPT.
QString HashMethodSettingValue(HashMethod method);

// The work factor the settings file asks for `method`: the whole number
// under its key moved into the method's range (a number beyond it, however
// long, to its nearest end; 0 too), or 0 (the method's default) when the key
// is missing, empty, not a whole number, or the method has none.
int WorkFactorSetting(HashMethod method);
