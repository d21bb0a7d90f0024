#include "cryptforms.h"

#include "hashmethod.h"

#include <crypt.h>
#include <cstring>

namespace {

const char* gensaltPrefixOf(std::int32_t method) {
    switch (method) {
    case PWFORGE_DES:
        return "";
    case PWFORGE_BCRYPT:
        return "$2y$";
    case PWFORGE_SHA256:
        return "$5$";
    case PWFORGE_SHA512:
        return "$6$";
    case PWFORGE_YESCRYPT:
        return "$y$";
    default:
        return nullptr;
    }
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
