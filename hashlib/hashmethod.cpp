/*
 * Recognises which method a hash text belongs to and answers per-method questions from the
 * HashForm table. identifyForm first tries the form whose prefix the hash starts with, and
 * otherwise the unprefixed forms; hasFormOf then checks the rest of the text against the method's
 * layout. The layout checks read a string_view they own, with consumePrefix and consumeField
 * moving it forward piece by piece. Work-factor ranges and significant byte counts come from each
 * method's main form.
 */
#include "hashmethod.h"

#include <algorithm>
#include <charconv>

namespace {

// The characters of crypt salts and hash bodies.
constexpr std::string_view kCryptAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Standard base64 order; the '=' padding is checked apart from these.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Leaves `text` untouched on a mismatch, so optional parts can be tried and skipped.
bool consumePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes the field up to the next '$' (which is consumed too); false when there is none.
bool consumeField(std::string_view& text, std::string_view& field) {
    // The field may be empty: "$abc" gives the field "" and leaves "abc".
    const std::size_t end = text.find('$');
    if (end == std::string_view::npos)
        return false;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

bool isBody(std::string_view text, std::size_t length) {
    return text.size() == length && isCryptText(text);
}

// "<salt>$<body>" as $apr1$ and $1$ write it: salts of up to 8 bytes other than '$'.
bool isMd5Form(std::string_view rest) {
    std::string_view salt;
    return consumeField(rest, salt) && salt.size() <= 8 && isBody(rest, 22);
}

bool isBcryptForm(std::string_view rest) {
    std::string_view cost;
    // The cost must be exactly two characters, e.g. "05", before the 53-character body.
    if (!consumeField(rest, cost) || cost.size() != 2 || !isBody(rest, 53))
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(cost.data(), cost.data() + cost.size(), value);
    // Both characters must be digits that from_chars reads in full, and the number must lie within
    // kBcryptCost.
    return error == std::errc() && end == cost.data() + cost.size() &&
           value >= kBcryptCost.minimum && value <= kBcryptCost.maximum;
}

bool isDigits(std::string_view text) {
    // Empty text is not digits, so "rounds=$" is refused.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "[rounds=<digits>$]<salt>$<body>"; crypt itself judges the rounds value.
bool isShaCryptForm(std::string_view rest, std::size_t bodyLength) {
    if (consumePrefix(rest, "rounds=")) {
        std::string_view rounds;
        if (!consumeField(rest, rounds) || !isDigits(rounds))
            return false;
    }
    std::string_view salt;
    // The body is 43 characters for SHA-256 and 86 for SHA-512, as hasFormOf passes them.
    return consumeField(rest, salt) && salt.size() <= 16 && isBody(rest, bodyLength);
}

// "<parameters>$<salt>$<body>"; crypt itself judges the parameters.
bool isYescryptForm(std::string_view rest) {
    std::string_view parameters;
    std::string_view salt;
    // The parameters may not be empty; the salt may, but only with crypt characters.
    return consumeField(rest, parameters) && !parameters.empty() && isCryptText(parameters) &&
           consumeField(rest, salt) && isCryptText(salt) && isBody(rest, 43);
}

// "{SHA}" and the base64 of a 20-byte digest.
bool isSha1Form(std::string_view rest) {
    // 28 characters: the 20-byte digest gives 27 base64 characters and one '=' of padding.
    return rest.size() == 28 && rest.back() == '=' &&
           std::all_of(rest.begin(), rest.end() - 1,
                       [](char c) { return kBase64Alphabet.find(c) != std::string_view::npos; });
}

// "<N><r: 5><p: 5><salt>$<body>"; crypt itself judges the parameters.
bool isScryptForm(std::string_view rest) {
    std::string_view setting;
    // At least 11 characters, the one of N and five each of r and p, so the salt may be empty.
    return consumeField(rest, setting) && setting.size() >= 11 && isCryptText(setting) &&
           isBody(rest, 43);
}

// "<rounds>$<salt>$<body>".
bool isSha1CryptForm(std::string_view rest) {
    std::string_view rounds;
    std::string_view salt;
    return consumeField(rest, rounds) && isDigits(rounds) && consumeField(rest, salt) &&
           salt.size() <= 64 && isCryptText(salt) && isBody(rest, 28);
}

// "[,rounds=<digits>]$<salt>$[$]<body>" after "$md5".
bool isSunMd5Form(std::string_view rest) {
    // After "$md5" there must come either ",rounds=<digits>$" or a plain "$".
    if (consumePrefix(rest, ",rounds=")) {
        std::string_view rounds;
        if (!consumeField(rest, rounds) || !isDigits(rounds))
            return false;
    } else if (!consumePrefix(rest, "$")) {
        return false;
    }
    std::string_view salt;
    if (!consumeField(rest, salt) || salt.size() > 8 || !isCryptText(salt))
        return false;
    // A second '$' before the body is optional, so "$md5$abc$$" and "$md5$abc$" both lead to the
    // 22-character body.
    consumePrefix(rest, "$");
    return isBody(rest, 22);
}

// "$" and the 32 lower-case hex digits of the MD4 digest.
bool isNtForm(std::string_view rest) {
    return consumePrefix(rest, "$") && rest.size() == 32 &&
           std::all_of(rest.begin(), rest.end(), [](char c) {
               // Upper-case hex digits are refused.
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Two salt characters and 11 for each block of 8 password bytes, up to 128 bytes.
bool isBigcryptForm(std::string_view hash) {
    // 13 characters, then 11 more for each further block: 24 is two blocks, 178 is sixteen;
    // exactly 13 is refused here.
    return hash.size() > 13 && hash.size() <= 13 + 15 * 11 && (hash.size() - 13) % 11 == 0 &&
           isCryptText(hash);
}

// Whether the text after the prefix has the form of `method`'s hashes.
bool hasFormOf(std::int32_t method, std::string_view rest) {
    // $apr1$ and $1$ share a layout, and so do yescrypt and GOST yescrypt; only their prefixes
    // tell them apart.
    switch (method) {
    case PWFORGE_DES:
        return isBody(rest, 13);
    case PWFORGE_APR1:
    case PWFORGE_MD5CRYPT:
        return isMd5Form(rest);
    case PWFORGE_BCRYPT:
        return isBcryptForm(rest);
    case PWFORGE_SHA256:
        return isShaCryptForm(rest, 43);
    case PWFORGE_SHA512:
        return isShaCryptForm(rest, 86);
    case PWFORGE_YESCRYPT:
        return isYescryptForm(rest);
    case PWFORGE_SHA1:
        return isSha1Form(rest);
    case PWFORGE_GOST_YESCRYPT:
        return isYescryptForm(rest);
    case PWFORGE_SCRYPT:
        return isScryptForm(rest);
    case PWFORGE_SHA1CRYPT:
        return isSha1CryptForm(rest);
    case PWFORGE_SUNMD5:
        return isSunMd5Form(rest);
    case PWFORGE_NTHASH:
        return isNtForm(rest);
    case PWFORGE_BSDICRYPT:
        // Four characters of count, four of salt, eleven of hash.
        return isBody(rest, 19);
    case PWFORGE_BIGCRYPT:
        return isBigcryptForm(rest);
    default:
        return false;
    }
}

} // namespace

std::optional<WorkFactorRange> workFactorRangeOf(std::int32_t method) {
    const HashForm* form = mainFormOf(method);
    // Null for an unknown method and for a method whose form has no work factor.
    if (!form || !form->workFactor.exists())
        return std::nullopt;
    return form->workFactor;
}

bool isKnownMethod(std::int32_t method) {
    return mainFormOf(method) != nullptr;
}

bool isHashableMethod(std::int32_t method) {
    // The methods numbered 0 up to kMadeMethodCount - 1 are the ones the program can make; any
    // other number, negative included, is not.
    return method >= 0 && static_cast<std::size_t>(method) < kMadeMethodCount;
}

std::int32_t clampedWorkFactor(std::int32_t method, std::int32_t workFactor) {
    // -1 for an unknown method, 0 for one without a work factor, the default for 0, and otherwise
    // the value clamped: asking bcrypt for 40 gives kBcryptCost.maximum.
    if (!isKnownMethod(method))
        return -1;
    const std::optional<WorkFactorRange> range = workFactorRangeOf(method);
    if (!range)
        return 0;
    if (workFactor == 0)
        return range->byDefault;
    return std::clamp(workFactor, range->minimum, range->maximum);
}

std::int32_t significantBytesOf(std::int32_t method) {
    const HashForm* form = mainFormOf(method);
    return form ? form->significantBytes : -1;
}

bool isCryptCharacter(char c) { return kCryptAlphabet.find(c) != std::string_view::npos; }

bool isCryptText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isCryptCharacter);
}

bool isAcceptableSalt(std::int32_t method, std::string_view salt) {
    // An empty salt or one outside the crypt alphabet is refused for every method, and a method
    // not listed takes no given salt.
    if (salt.empty() || !isCryptText(salt))
        return false;
    switch (method) {
    case PWFORGE_DES:
        return salt.size() == 2;
    case PWFORGE_APR1:
        return salt.size() <= 8;
    case PWFORGE_BCRYPT:
        return salt.size() == 22;
    case PWFORGE_SHA256:
    case PWFORGE_SHA512:
        return salt.size() <= 16;
    case PWFORGE_YESCRYPT:
        return true; // crypt refuses what does not decode
    default:
        return false;
    }
}

// A hash that starts with a form's prefix is of that form or of none; no form
// without a prefix has a '$' or '{'.
const HashForm* identifyForm(std::string_view hash) {
    // A prefix match decides alone: a "$"-prefixed text that fails its form's layout is not tried
    // against the unprefixed forms.
    if (const HashForm* form = formWithPrefixOf(hash))
        return hasFormOf(form->method, hash.substr(form->prefix.size())) ? form : nullptr;
    // Unprefixed forms are tried in table order, and the first whose layout fits wins.
    for (const HashForm& form : kHashForms)
        if (form.prefix.empty() && hasFormOf(form.method, hash))
            return &form;
    return nullptr;
}

std::int32_t identifyHash(std::string_view hash) {
    const HashForm* form = identifyForm(hash);
    return form ? form->method : PWFORGE_UNKNOWN;
}
