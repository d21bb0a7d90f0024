#include "hashmethod.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kCryptAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The ranges libxcrypt accepts; the defaults are its own, except bcrypt whose
// default follows htpasswd -B.
constexpr WorkFactorRange kBcryptCost{4, 31, 10};
constexpr WorkFactorRange kShaCryptRounds{1000, 999999999, 5000};
constexpr WorkFactorRange kYescryptCost{1, 11, 5};

bool consumePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes the field up to the next '$' (which is consumed too); false when there is none.
bool consumeField(std::string_view& text, std::string_view& field) {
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
    if (!consumeField(rest, cost) || cost.size() != 2 || !isBody(rest, 53))
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(cost.data(), cost.data() + cost.size(), value);
    return error == std::errc() && end == cost.data() + cost.size() &&
           value >= kBcryptCost.minimum && value <= kBcryptCost.maximum;
}

// "[rounds=<digits>$]<salt>$<body>"; crypt itself judges the rounds value.
bool isShaCryptForm(std::string_view rest, std::size_t bodyLength) {
    if (consumePrefix(rest, "rounds=")) {
        std::string_view rounds;
        if (!consumeField(rest, rounds) || rounds.empty() ||
            !std::all_of(rounds.begin(), rounds.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    std::string_view salt;
    return consumeField(rest, salt) && salt.size() <= 16 && isBody(rest, bodyLength);
}

// "<parameters>$<salt>$<body>"; crypt itself judges the parameters.
bool isYescryptForm(std::string_view rest) {
    std::string_view parameters;
    std::string_view salt;
    return consumeField(rest, parameters) && !parameters.empty() && isCryptText(parameters) &&
           consumeField(rest, salt) && isCryptText(salt) && isBody(rest, 43);
}

// "{SHA}" and the base64 of a 20-byte digest.
bool isSha1Form(std::string_view rest) {
    return rest.size() == 28 && rest.back() == '=' &&
           std::all_of(rest.begin(), rest.end() - 1,
                       [](char c) { return kBase64Alphabet.find(c) != std::string_view::npos; });
}

} // namespace

std::optional<WorkFactorRange> workFactorRangeOf(std::int32_t method) {
    switch (method) {
    case PWFORGE_BCRYPT:
        return kBcryptCost;
    case PWFORGE_SHA256:
    case PWFORGE_SHA512:
        return kShaCryptRounds;
    case PWFORGE_YESCRYPT:
        return kYescryptCost;
    default:
        return std::nullopt;
    }
}

bool isKnownMethod(std::int32_t method) {
    return method >= PWFORGE_DES && method <= PWFORGE_SHA1;
}

bool isHashableMethod(std::int32_t method) {
    return method >= PWFORGE_DES && method <= PWFORGE_YESCRYPT;
}

std::int32_t clampedWorkFactor(std::int32_t method, std::int32_t workFactor) {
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
    switch (method) {
    case PWFORGE_DES:
        return 8;
    case PWFORGE_BCRYPT:
        return 72;
    default:
        return isKnownMethod(method) ? 0 : -1;
    }
}

bool isCryptCharacter(char c) { return kCryptAlphabet.find(c) != std::string_view::npos; }

bool isCryptText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isCryptCharacter);
}

bool isAcceptableSalt(std::int32_t method, std::string_view salt) {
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

std::int32_t identifyHash(std::string_view hash) {
    std::string_view rest = hash;
    if (consumePrefix(rest, "$apr1$"))
        return isMd5Form(rest) ? PWFORGE_APR1 : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "$1$"))
        return isMd5Form(rest) ? PWFORGE_MD5CRYPT : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "$2a$") || consumePrefix(rest, "$2b$") || consumePrefix(rest, "$2y$"))
        return isBcryptForm(rest) ? PWFORGE_BCRYPT : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "$5$"))
        return isShaCryptForm(rest, 43) ? PWFORGE_SHA256 : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "$6$"))
        return isShaCryptForm(rest, 86) ? PWFORGE_SHA512 : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "$y$"))
        return isYescryptForm(rest) ? PWFORGE_YESCRYPT : PWFORGE_UNKNOWN;
    if (consumePrefix(rest, "{SHA}"))
        return isSha1Form(rest) ? PWFORGE_SHA1 : PWFORGE_UNKNOWN;
    if (isBody(hash, 13))
        return PWFORGE_DES;
    return PWFORGE_UNKNOWN;
}
