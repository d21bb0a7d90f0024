#pragma once

// Every hash form the program makes or checks, one line each, the way
// libxcrypt keeps one line per method in its hashes.conf. The hash library,
// the core and the windows read a method's facts from here and nowhere else.
// Plain constexpr C++: the library stands alone, without Qt.

#include "pwforge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A method's work factor: its key in the settings file, the range libxcrypt
// accepts, the default the program uses, and the lowest value counted as
// sound. Below `sound` a hash of an otherwise strong method is called weak.
struct WorkFactorRange {
    std::string_view settingsKey; // empty: the method has no work factor
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t byDefault = 0;
    std::int32_t sound = 0;
    constexpr bool exists() const { return !settingsKey.empty(); }
};

// htpasswd -B on Debian 12 makes cost 5 by default; that is fast enough to
// guess that it counts as low. The program makes cost 10, a sound middle.
inline constexpr WorkFactorRange kBcryptCost{"BcryptCost", 4, 31, 10, 10};
// libxcrypt's own default, 5000 rounds, is also the least counted as sound.
inline constexpr WorkFactorRange kShaCryptRounds{"ShaRounds", 1000, 999999999, 5000, 5000};
// The cost libxcrypt's crypt_gensalt takes: 1 MiB at cost 1, doubling with
// each step; the default 5 (16 MiB) is the least counted as sound.
inline constexpr WorkFactorRange kYescryptCost{"YescryptCost", 1, 11, 5, 5};

// The system crypt refuses passphrases of CRYPT_MAX_PASSPHRASE_SIZE (512)
// bytes or more, even for the methods that read fewer: the forms it computes
// (every one but Apache's own $apr1$ and {SHA}) take at most this many.
inline constexpr std::int32_t kCryptPasswordLimit = 511;

struct HashForm {
    std::int32_t method;     // PwforgeMethod
    std::string_view prefix; // what its hashes start with; empty for DES
    std::string_view name;   // how the program names it, by its own prefix
    bool weak;               // fast to compute, so cheap to guess, or flawed
    WorkFactorRange workFactor;
    std::int32_t significantBytes; // leading password bytes it reads; 0: all
    std::int32_t passwordLimit;    // longest password it takes, in bytes; 0: any
    // Only for the forms the program makes (one per made method):
    std::string_view settingValue = {}; // HashMethod in the settings file
    std::string_view menuKey = {};      // language key of its menu item
    std::string_view menuCaption = {};  // German menu caption ('&' marks the access key)
};

// The forms the program makes come first, in menu order: row i makes method i.
inline constexpr std::array kHashForms = {
    HashForm{PWFORGE_DES,
             "",
             "DES (crypt)",
             true,
             {},
             8,
             kCryptPasswordLimit,
             "DES",
             "Main|mnuMethodDES",
             "&DES (crypt, Standard)"},
    HashForm{PWFORGE_APR1,
             "$apr1$",
             "Apache MD5 ($apr1$)",
             true,
             {},
             0,
             0,
             "APR1",
             "Main|mnuMethodAPR1",
             "&Apache MD5 ($apr1$)"},
    HashForm{PWFORGE_BCRYPT, "$2y$", "bcrypt ($2y$)", false, kBcryptCost, 72, kCryptPasswordLimit,
             "BCRYPT", "Main|mnuMethodBcrypt", "&bcrypt ($2y$)"},
    HashForm{PWFORGE_SHA256, "$5$", "SHA-256-crypt ($5$)", false, kShaCryptRounds, 0,
             kCryptPasswordLimit, "SHA256", "Main|mnuMethodSHA256", "SHA-&256 ($5$)"},
    HashForm{PWFORGE_SHA512, "$6$", "SHA-512-crypt ($6$)", false, kShaCryptRounds, 0,
             kCryptPasswordLimit, "SHA512", "Main|mnuMethodSHA512", "SHA-&512 ($6$)"},
    HashForm{PWFORGE_YESCRYPT, "$y$", "yescrypt ($y$)", false, kYescryptCost, 0,
             kCryptPasswordLimit, "YESCRYPT", "Main|mnuMethodYescrypt", "&yescrypt ($y$)"},
    // Checked only.
    HashForm{PWFORGE_BCRYPT, "$2b$", "bcrypt ($2b$)", false, kBcryptCost, 72, kCryptPasswordLimit},
    HashForm{PWFORGE_BCRYPT, "$2a$", "bcrypt ($2a$)", false, kBcryptCost, 72, kCryptPasswordLimit},
    HashForm{PWFORGE_MD5CRYPT, "$1$", "MD5-crypt ($1$)", true, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_SHA1, "{SHA}", "SHA-1 ({SHA})", true, {}, 0, 0},
    // The other forms the system crypt checks. $2x$ is bcrypt with the old
    // sign-extension flaw for 8-bit characters; the rest are old, fast or both.
    HashForm{PWFORGE_BCRYPT, "$2x$", "bcrypt ($2x$)", true, kBcryptCost, 72, kCryptPasswordLimit},
    HashForm{PWFORGE_GOST_YESCRYPT, "$gy$", "GOST-yescrypt ($gy$)", false, kYescryptCost, 0,
             kCryptPasswordLimit},
    HashForm{PWFORGE_SCRYPT, "$7$", "scrypt ($7$)", false, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_SHA1CRYPT, "$sha1$", "SHA-1-crypt ($sha1$)", true, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_SUNMD5, "$md5", "SunMD5 ($md5$)", true, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_NTHASH, "$3$", "NT-Hash ($3$)", true, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_BSDICRYPT, "_", "BSDi-DES (_)", true, {}, 0, kCryptPasswordLimit},
    HashForm{PWFORGE_BIGCRYPT, "", "bigcrypt (DES)", true, {}, 0, kCryptPasswordLimit},
};

inline constexpr std::size_t kMadeMethodCount = 6;

constexpr bool prefixesNeverOverlap() {
    for (const HashForm& a : kHashForms)
        for (const HashForm& b : kHashForms)
            if (&a != &b && !a.prefix.empty() && !b.prefix.empty() &&
                a.prefix.starts_with(b.prefix))
                return false;
    return true;
}
static_assert(prefixesNeverOverlap(), "a hash starts with at most one form's prefix");

constexpr bool madeFormsAreInMethodOrder() {
    for (std::size_t i = 0; i < kHashForms.size(); ++i)
        if ((i < kMadeMethodCount) != !kHashForms[i].settingValue.empty() ||
            (i < kMadeMethodCount && kHashForms[i].method != static_cast<std::int32_t>(i)))
            return false;
    return true;
}
static_assert(madeFormsAreInMethodOrder(), "row i of kHashForms makes method i");

// The form whose prefix `hash` starts with; null when none does (DES has none).
// The prefixes never overlap, so at most one fits.
constexpr const HashForm* formWithPrefixOf(std::string_view hash) {
    for (const HashForm& form : kHashForms)
        if (!form.prefix.empty() && hash.starts_with(form.prefix))
            return &form;
    return nullptr;
}

// The form the program makes for `method`, or the first form of a method it
// only checks; null for a code not in the table.
constexpr const HashForm* mainFormOf(std::int32_t method) {
    for (const HashForm& form : kHashForms)
        if (form.method == method)
            return &form;
    return nullptr;
}

// The form of `method` whose prefix `hash` starts with (the longest such
// prefix); the method's main form when none does; null for an unknown code.
constexpr const HashForm* formOfHash(std::int32_t method, std::string_view hash) {
    const HashForm* found = nullptr;
    for (const HashForm& form : kHashForms)
        if (form.method == method && hash.starts_with(form.prefix) &&
            (!found || form.prefix.size() > found->prefix.size()))
            found = &form;
    return found ? found : mainFormOf(method);
}
