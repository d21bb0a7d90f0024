/*
 * Wraps the Apache Portable Runtime for the two htpasswd forms: freshApr1Setting builds a "$apr1$"
 * salt from the system random source, apr1Of hashes with it or re-hashes against a whole hash, and
 * sha1FormOf makes the unsalted {SHA} form.
 */
#include "aprforms.h"

#include <apr_md5.h>
#include <apr_sha1.h>

#include <cerrno>
#include <climits>
#include <sys/random.h>

namespace {

constexpr char kApr1Prefix[] = "$apr1$";
constexpr std::size_t kApr1SaltLength = 8;
// htpasswd's salt characters; 64 of them, so a random byte's low six bits pick one evenly.
constexpr char kSaltCharacters[] =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(sizeof kSaltCharacters - 1 == 64);

bool fillRandom(unsigned char* bytes, std::size_t length) {
    std::size_t filled = 0;
    // getrandom may fill fewer bytes than asked, so it is called until all are filled; an
    // interrupted call is retried, and any other error or a zero return fails.
    while (filled < length) {
        const ssize_t got = getrandom(bytes + filled, length - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::string apr1Of(const char* phrase, const char* setting) {
    char hash[120];
    if (apr_md5_encode(phrase, setting, hash, sizeof hash) != APR_SUCCESS)
        return {};
    return hash;
}

std::string freshApr1Setting() {
    unsigned char bytes[kApr1SaltLength];
    if (!fillRandom(bytes, sizeof bytes))
        return {};
    std::string setting(kApr1Prefix);
    for (unsigned char byte : bytes)
        setting += kSaltCharacters[byte & 63];
    return setting;
}

std::string sha1FormOf(const char* phrase, std::size_t length) {
    // The length is handed on as an int, so a longer password gives an empty result.
    if (length > INT_MAX)
        return {};
    // Room for the "{SHA}" prefix, 28 base64 characters and the closing NUL.
    char form[APR_SHA1PW_IDLEN + 29];
    apr_sha1_base64(phrase, static_cast<int>(length), form);
    return form;
}
