#include "pwforge.h"

#include "methodtable.h"
#include "passwordhandoff.h"
#include "platform/saltalphabet.h"

#include <crypt.h>
#include <cstring>
#include <string.h>

namespace {

constexpr std::int32_t kDefaultSaltIndex1 = 32; // "G"
constexpr std::int32_t kDefaultSaltIndex2 = 2;  // "c"
constexpr std::uint32_t kHashLength = 13;
// Traditional DES crypt reads no more than the first eight bytes of the password.
constexpr std::size_t kSignificantBytes = kHashForms[PWFORGE_DES].significantBytes;

char saltCharacter(std::int32_t index, std::int32_t fallback) {
    if (index < 0 || index >= kSaltAlphabetSize)
        index = fallback;
    return kSaltAlphabet[index];
}

// Only the significant bytes go to crypt: the hash stays the same and
// libcrypt's limit on passphrase length can never turn a long password into a failure.
void copySignificantBytes(const AutoString* password, char (&phrase)[kSignificantBytes + 1]) {
    std::memset(phrase, 0, sizeof phrase);
    if (!password || !*password)
        return;
    const char* bytes = reinterpret_cast<const char*>(*password);
    const std::uint32_t length = AutoStringByteLength(*password);
    for (std::size_t i = 0; i < kSignificantBytes && i < length && bytes[i] != '\0'; ++i)
        phrase[i] = bytes[i];
}

AutoString hashOf(const char* phrase, const char* salt) {
    struct crypt_data work;
    work.initialized = 0;
    std::memset(work.reserved, 0, sizeof work.reserved);
    const char* hash = crypt_rn(phrase, salt, &work, sizeof work);
    if (!hash || hash[0] == '*' || std::strlen(hash) != kHashLength)
        return AutoStringAllocLen(nullptr, 0);

    AutoString result = AutoStringAllocLen(nullptr, kHashLength);
    if (result)
        std::memcpy(result, hash, kHashLength + 1);
    return result;
}

} // namespace

AutoString pwforge(AutoString* password, std::int32_t saltIndex1, std::int32_t saltIndex2) {
    const char salt[3] = {saltCharacter(saltIndex1, kDefaultSaltIndex1),
                          saltCharacter(saltIndex2, kDefaultSaltIndex2), '\0'};
    char phrase[kSignificantBytes + 1];
    copySignificantBytes(password, phrase);

    AutoString result = hashOf(phrase, salt);

    explicit_bzero(phrase, sizeof phrase);
    replaceWithGoodBye(password);
    return result;
}
