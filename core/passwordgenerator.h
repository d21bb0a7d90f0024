#pragma once

// Strong passwords from the system's random source, made by well-kept
// libraries: passphrases of words by passwdqc, random characters by
// libpwquality. Neither falls back to a weaker source: when the random source
// cannot be read, the result is an error, never a password.

#include <QString>

struct GeneratedPassword {
    enum class Failure { None, RandomSourceUnavailable, OutOfRange };
    QString text;
    Failure failure = Failure::None;
    bool ok() const { return failure == Failure::None; }
};

// The choices the generator offers.
inline constexpr int kMinPassphraseWords = 3;
inline constexpr int kMaxPassphraseWords = 8;
inline constexpr int kDefaultPassphraseWords = 5;
inline constexpr int kMinPasswordLength = 12;
inline constexpr int kMaxPasswordLength = 48;
inline constexpr int kDefaultPasswordLength = 20;

// `words` words from passwdqc's list of 4096, joined by separators (digits and
// punctuation, some words capitalised): about 16 bits a word.
GeneratedPassword GeneratePassphrase(int words);

// `length` characters from libpwquality's generator (letters, digits and
// punctuation, no space): about 4.7 bits a character.
GeneratedPassword GenerateRandomPassword(int length);
