#include "passwordgenerator.h"

#include <passwdqc.h>
#include <pwquality.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string.h>

namespace {

// Wipes and frees a string the libraries allocated with malloc.
void wipeAndFree(char* text) {
    if (text)
        explicit_bzero(text, std::strlen(text));
    std::free(text);
}

// passwdqc spends 12 bits on a word and about 4 on the separator after it;
// asking for 16n - 8 bits gives exactly n words (n = 2 ... 8).
int passphraseBits(int words) {
    return 16 * words - 8;
}

// libpwquality's characters carry about 4.75 bits; the request leaves room so
// that the result is at least `length` long, and is cut there.
int passwordBits(int length) {
    return std::min(PWQ_MAX_ENTROPY_BITS, static_cast<int>(std::ceil(length * 4.75)) + 16);
}

} // namespace

GeneratedPassword GeneratePassphrase(int words) {
    if (words < kMinPassphraseWords || words > kMaxPassphraseWords)
        return {QString(), GeneratedPassword::Failure::OutOfRange};
    passwdqc_params_t params;
    passwdqc_params_reset(&params);
    params.qc.random_bits = passphraseBits(words);
    // passwdqc reads /dev/urandom and gives nothing when it cannot.
    char* made = passwdqc_random(&params.qc);
    passwdqc_params_free(&params);
    if (!made)
        return {QString(), GeneratedPassword::Failure::RandomSourceUnavailable};
    GeneratedPassword result{QString::fromLatin1(made)};
    wipeAndFree(made);
    return result;
}

GeneratedPassword GenerateRandomPassword(int length) {
    if (length < kMinPasswordLength || length > kMaxPasswordLength)
        return {QString(), GeneratedPassword::Failure::OutOfRange};
    const std::unique_ptr<pwquality_settings_t, decltype(&pwquality_free_settings)> settings(
        pwquality_default_settings(), &pwquality_free_settings);
    if (!settings)
        return {QString(), GeneratedPassword::Failure::RandomSourceUnavailable};
    // The generated password is random; the cracklib dictionary check would
    // only need a dictionary that may not be installed.
    pwquality_set_option(settings.get(), "dictcheck=0");
    // The length varies by a character or two with the same entropy: try
    // again in the rare case it falls short.
    for (int attempt = 0; attempt < 8; ++attempt) {
        char* made = nullptr;
        if (pwquality_generate(settings.get(), passwordBits(length), &made) != 0 || !made) {
            wipeAndFree(made);
            return {QString(), GeneratedPassword::Failure::RandomSourceUnavailable};
        }
        const bool longEnough = std::strlen(made) >= static_cast<std::size_t>(length);
        GeneratedPassword result;
        if (longEnough)
            result.text = QString::fromLatin1(made, length);
        wipeAndFree(made);
        if (longEnough)
            return result;
    }
    return {QString(), GeneratedPassword::Failure::RandomSourceUnavailable};
}
