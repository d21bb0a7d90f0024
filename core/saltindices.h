#pragma once

#include <QString>

#include <array>
#include <functional>

// Turns what the user typed as salt into the two indices the hash library
// takes: spaces around it are dropped, missing characters are filled with "#",
// and every character outside the salt alphabet (case-sensitive, "#" included)
// gets a fresh random index.
using RandomSaltIndex = std::function<int()>;

std::array<int, 2> SaltIndices(const QString& typedSalt, const RandomSaltIndex& randomIndex);

// Uniform in 0 ... 63, from the system's entropy source.
int SystemRandomSaltIndex();

// True when a character the user typed (not a missing one) is outside the salt
// alphabet, so SaltIndices draws it at random.
bool SaltHasForeignCharacters(const QString& typedSalt);
