#pragma once

// The entry points of libpwforge.so.
//
// pwforge: the DES hash the program has always made.
// `password` points at the caller's string variable holding the password as
// NUL-terminated 8-bit text. The result is a new string of 13 two-byte units
// whose first 14 bytes are the 13-character DES crypt hash and a NUL (the rest
// is zero); it is an empty string if crypt fails. Afterwards the caller's
// variable holds "Good Bye" (4 units read as 8-bit text) and the old password
// bytes have been wiped. Salt indices outside 0 ... 63 select the defaults.

#include "platform/autostring.h"

#include <cstdint>

extern "C" {
using PwforgeEntryPoint = AutoString (*)(AutoString* password, std::int32_t saltIndex1,
                                         std::int32_t saltIndex2);

__attribute__((visibility("default"))) AutoString
pwforge(AutoString* password, std::int32_t saltIndex1, std::int32_t saltIndex2);

// The pwforge_... entry points take the password the same way: the caller's
// variable (8-bit text up to its first NUL) is wiped and then reads "Good Bye",
// whatever the outcome. Strings they return are new; the caller frees them.
enum PwforgeMethod : std::int32_t {
    PWFORGE_DES = 0,
    PWFORGE_APR1 = 1,     // $apr1$, as htpasswd -m
    PWFORGE_BCRYPT = 2,   // $2y$ when made, as htpasswd -B; $2a$, $2b$ and $2x$ when checked
    PWFORGE_SHA256 = 3,   // $5$
    PWFORGE_SHA512 = 4,   // $6$
    PWFORGE_YESCRYPT = 5, // $y$
    // Recognised by pwforge_identify and pwforge_verify only: every other form
    // the system crypt (libxcrypt) checks, and Apache's {SHA}.
    PWFORGE_MD5CRYPT = 6,       // $1$
    PWFORGE_SHA1 = 7,           // {SHA}
    PWFORGE_GOST_YESCRYPT = 8,  // $gy$
    PWFORGE_SCRYPT = 9,         // $7$
    PWFORGE_SHA1CRYPT = 10,     // $sha1$
    PWFORGE_SUNMD5 = 11,        // $md5
    PWFORGE_NTHASH = 12,        // $3$
    PWFORGE_BSDICRYPT = 13,     // _ (BSDi extended DES)
    PWFORGE_BIGCRYPT = 14,      // DES of each 8 bytes, 24 or more characters
    PWFORGE_UNKNOWN = -1
};

// A hash of the password with `method` (DES ... YESCRYPT). `workFactor` 0 is the
// method's default, anything else is clamped to its range (see
// pwforge_work_factor). `salt` null draws a salt of the method's full length
// from the system random source; otherwise it is the salt text to use: DES 2
// and bcrypt 22 characters, $apr1$ 1-8, SHA-crypt 1-16, yescrypt as crypt
// encodes it, all from "./0-9A-Za-z". DES reads the first 8 password bytes,
// like pwforge. The result holds the hash as NUL-terminated 8-bit text (its
// byte length is the hash length); it is empty when the method, salt or
// password cannot be used (the system crypt takes at most 511 bytes).
__attribute__((visibility("default"))) AutoString
pwforge_hash(AutoString* password, std::int32_t method, std::int32_t workFactor, const char* salt);

// The method of a bare hash (no "user:", no white space), PWFORGE_UNKNOWN when
// it has no known form.
__attribute__((visibility("default"))) std::int32_t pwforge_identify(const char* hash);

// 1 when the password matches `hash`, 0 when it does not, -1 when the hash is
// malformed or of no known method. The hashes are compared in constant time.
__attribute__((visibility("default"))) std::int32_t pwforge_verify(AutoString* password,
                                                                  const char* hash);

// The work factor pwforge_hash uses for this request: bcrypt cost 4-31 (default
// 10), SHA-crypt rounds 1000-999999999 (default 5000), yescrypt cost 1-11
// (default 5), 0 for methods without one; -1 for a method value not listed above.
__attribute__((visibility("default"))) std::int32_t pwforge_work_factor(std::int32_t method,
                                                                       std::int32_t workFactor);

// How many leading password bytes the method reads: DES 8, bcrypt 72, 0 when
// it reads them all; -1 for a method value not listed above.
__attribute__((visibility("default"))) std::int32_t pwforge_significant_bytes(std::int32_t method);
}
