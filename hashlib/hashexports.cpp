// The pwforge_... entry points: the password handover, then the work of
// hashmethod, cryptforms and aprforms.
#include "pwforge.h"

#include "aprforms.h"
#include "cryptforms.h"
#include "hashmethod.h"
#include "passwordhandoff.h"

#include <algorithm>
#include <crypt.h>
#include <string.h>
#include <string>
#include <string_view>

namespace {

// Takes as long for every pair of equally long texts, wherever they differ.
bool equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// DES reads no more than eight bytes; handing crypt only those keeps the hash
// pwforge makes and never lets a long password make it fail.
std::string desHashOf(const PasswordBytes& phrase, const std::string& setting) {
    constexpr std::size_t kSignificant = kHashForms[PWFORGE_DES].significantBytes;
    char significant[kSignificant + 1] = {};
    std::copy_n(phrase.text(), std::min(phrase.size(), kSignificant), significant);
    std::string hash = cryptOf(significant, setting.c_str());
    explicit_bzero(significant, sizeof significant);
    return hash;
}

std::string apr1HashOf(const PasswordBytes& phrase, const char* salt) {
    if (salt && !isAcceptableSalt(PWFORGE_APR1, salt))
        return {};
    const std::string setting = salt ? std::string("$apr1$") + salt : freshApr1Setting();
    return setting.empty() ? std::string() : apr1Of(phrase.text(), setting.c_str());
}

std::string hashOf(const PasswordBytes& phrase, std::int32_t method, std::int32_t workFactor,
                   const char* salt) {
    if (!isHashableMethod(method))
        return {};
    if (method == PWFORGE_APR1)
        return apr1HashOf(phrase, salt);
    const std::string setting = cryptSetting(method, clampedWorkFactor(method, workFactor), salt);
    if (setting.empty())
        return {};
    if (method == PWFORGE_DES)
        return desHashOf(phrase, setting);
    return cryptOf(phrase.text(), setting.c_str());
}

// What `hash`'s method makes of the password with the salt and work factor in
// `hash`; empty when the library refuses them.
std::string recomputed(const PasswordBytes& phrase, std::int32_t method, const char* hash) {
    switch (method) {
    case PWFORGE_APR1:
        return apr1Of(phrase.text(), hash);
    case PWFORGE_SHA1:
        return sha1FormOf(phrase.text(), phrase.size());
    default:
        return cryptOf(phrase.text(), hash);
    }
}

AutoString newHashString(const std::string& hash) {
    return AutoStringAllocBytes(hash.data(), static_cast<std::uint32_t>(hash.size()));
}

} // namespace

AutoString pwforge_hash(AutoString* password, std::int32_t method, std::int32_t workFactor,
                        const char* salt) {
    const PasswordBytes phrase(password);
    replaceWithGoodBye(password);
    return newHashString(hashOf(phrase, method, workFactor, salt));
}

std::int32_t pwforge_identify(const char* hash) {
    return hash ? identifyHash(hash) : PWFORGE_UNKNOWN;
}

std::int32_t pwforge_verify(AutoString* password, const char* hash) {
    const PasswordBytes phrase(password);
    replaceWithGoodBye(password);
    const std::int32_t method = pwforge_identify(hash);
    if (method == PWFORGE_UNKNOWN)
        return -1;
    const std::string computed = recomputed(phrase, method, hash);
    if (computed.empty()) {
        // The system crypt refuses longer passwords outright; for it, and so
        // for htpasswd, such a password simply does not match.
        return phrase.size() >= CRYPT_MAX_PASSPHRASE_SIZE ? 0 : -1;
    }
    return equalInConstantTime(computed, hash) ? 1 : 0;
}

std::int32_t pwforge_work_factor(std::int32_t method, std::int32_t workFactor) {
    return clampedWorkFactor(method, workFactor);
}

std::int32_t pwforge_significant_bytes(std::int32_t method) {
    return significantBytesOf(method);
}
