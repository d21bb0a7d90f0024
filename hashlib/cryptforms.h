#pragma once

// The methods the system crypt library (libxcrypt) makes: DES, bcrypt,
// SHA-crypt, yescrypt (and $1$, which it only checks).

#include <cstdint>
#include <string>

// What crypt makes of `phrase` with `setting` (a salt setting or a whole
// hash to check against); empty when crypt refuses either.
std::string cryptOf(const char* phrase, const char* setting);

// The salt setting for a new hash: `workFactor` already clamped, `salt` null for
// a fresh one from the system random source. Empty when it cannot be made.
std::string cryptSetting(std::int32_t method, std::int32_t workFactor, const char* salt);
