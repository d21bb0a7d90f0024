#pragma once

// What the library knows of each method apart from hashing itself: its work
// factor range, the salt it takes, how much of the password it reads, and
// how its hashes look.

#include "methodtable.h"
#include "pwforge.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Null for methods without a work factor (DES, $apr1$) and unknown codes.
std::optional<WorkFactorRange> workFactorRangeOf(std::int32_t method);

bool isKnownMethod(std::int32_t method);
// The methods pwforge_hash makes.
bool isHashableMethod(std::int32_t method);

// 0 for no work factor, -1 for an unknown method.
std::int32_t clampedWorkFactor(std::int32_t method, std::int32_t workFactor);

// DES 8, bcrypt 72, 0 when all bytes count, -1 for an unknown method.
std::int32_t significantBytesOf(std::int32_t method);

// The crypt alphabet: salts we accept and most hash bodies are drawn from it.
bool isCryptCharacter(char c);
bool isCryptText(std::string_view text);

// Whether `salt` is usable as the given salt of `method`.
bool isAcceptableSalt(std::int32_t method, std::string_view salt);

// The form `hash` has, null if none.
const HashForm* identifyForm(std::string_view hash);
// The method whose form `hash` has, PWFORGE_UNKNOWN if none.
std::int32_t identifyHash(std::string_view hash);
