#include "cryptforms.h"

#include "hashmethod.h"

#include <crypt.h>
#include <cstring>

namespace {

// The prefix crypt_gensalt takes for a method the program makes; null for
// others. The table's prefixes are string literals, so they end in a NUL.
const char* gensaltPrefixOf(std::int32_t method) {
    if (!isHashableMethod(method) || method == PWFORGE_APR1)
        return nullptr;
    return kHashForms[static_cast<std::size_t>(method)].prefix.data();
}

} // namespace

std::string cryptOf(const char* phrase, const char* setting) {
    struct crypt_data work;
    work.initialized = 0;
    std::memset(work.reserved, 0, sizeof work.reserved);
    const char* hash = crypt_rn(phrase, setting, &work, sizeof work);
    // libxcrypt clears its own scratch space; what is left is the hash.
    return hash && hash[0] != '*' ? std::string(hash) : std::string();
}

std::string cryptSetting(std::int32_t method, std::int32_t workFactor, const char* salt) {
    const char* prefix = gensaltPrefixOf(method);
    if (!prefix || (salt && !isAcceptableSalt(method, salt)))
        return {};
    // A DES setting is nothing but its salt.
    if (salt && method == PWFORGE_DES)
        return salt;
    // A given salt takes the place of the one made from these placeholder bytes,
    // so the system random source is only read when it is needed.
    static constexpr char kPlaceholderBytes[16] = {};
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(prefix, static_cast<unsigned long>(workFactor),
                          salt ? kPlaceholderBytes : nullptr, salt ? sizeof kPlaceholderBytes : 0,
                          setting, sizeof setting))
        return {};
    if (!salt)
        return setting;
    // Settings end in the salt: after the last '$', or all of it for DES.
    std::string withSalt(setting);
    const std::size_t saltStart = withSalt.rfind('$');
    withSalt.resize(saltStart == std::string::npos ? 0 : saltStart + 1);
    return withSalt + salt;
}
