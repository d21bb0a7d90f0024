/*
 * Copies the caller's password bytes up to the first NUL into a private buffer that is wiped when
 * it goes away. It wipes the caller's variable in place before re-pointing it at the farewell
 * text.
 */
#include "passwordhandoff.h"

#include <cstring>
#include <string.h>

namespace {

// Stops at the first NUL but never past the variable's byte length, so text without a terminator
// ends at its last byte; a null pointer or an empty variable gives 0.
std::size_t bytesBeforeNul(const AutoString* password) {
    if (!password || !*password)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(*password);
    const std::uint32_t length = AutoStringByteLength(*password);
    std::size_t n = 0;
    while (n < length && bytes[n] != '\0')
        ++n;
    return n;
}

} // namespace

PasswordBytes::PasswordBytes(const AutoString* password)
    : bytes_(bytesBeforeNul(password) + 1, '\0') {
    if (size() > 0)
        std::memcpy(bytes_.data(), *password, size());
}

PasswordBytes::~PasswordBytes() { explicit_bzero(bytes_.data(), bytes_.size()); }

void replaceWithGoodBye(AutoString* password) {
    if (!password)
        return;
    if (*password)
        explicit_bzero(*password, AutoStringByteLength(*password));
    char16_t goodBye[5];
    std::memcpy(goodBye, "Good Bye\0", sizeof goodBye);
    AutoStringReAlloc(password, goodBye);
}
