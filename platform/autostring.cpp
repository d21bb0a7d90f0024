/*
 * Implements the length-prefixed strings. allocate builds one malloc block holding a four-byte
 * length, the payload and a two-byte zero, and returns a pointer just past the length. blockOf
 * steps back from that pointer to the block start, both for freeing and for reading the length.
 * AutoStringReAlloc allocates the copy before it frees the old string, so a failed allocation
 * leaves the target untouched.
 */
#include "autostring.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kPrefixBytes = sizeof(std::uint32_t);
constexpr std::uint32_t kTerminatorBytes = sizeof(char16_t);

char* blockOf(const char16_t* s) {
    return const_cast<char*>(reinterpret_cast<const char*>(s)) - kPrefixBytes;
}

AutoString allocate(const void* data, std::uint32_t byteLength) {
    // Keeps the block size from wrapping past 32 bits when the length and terminator are added.
    if (byteLength > UINT32_MAX - kPrefixBytes - kTerminatorBytes)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(kPrefixBytes + byteLength + kTerminatorBytes));
    if (!block)
        return nullptr;
    std::memcpy(block, &byteLength, kPrefixBytes);
    char* payload = block + kPrefixBytes;
    if (data)
        std::memcpy(payload, data, byteLength);
    else
        std::memset(payload, 0, byteLength);
    std::memset(payload + byteLength, 0, kTerminatorBytes);
    return reinterpret_cast<AutoString>(payload);
}

std::uint32_t unitsBeforeNul(const char16_t* text) {
    std::uint32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

} // namespace

AutoString AutoStringAllocLen(const char16_t* text, std::uint32_t units) {
    // Rejects unit counts whose byte length would overflow, such as 0x80000000 units.
    if (units > UINT32_MAX / sizeof(char16_t))
        return nullptr;
    return allocate(text, units * sizeof(char16_t));
}

AutoString AutoStringAllocBytes(const char* bytes, std::uint32_t byteLength) {
    return allocate(bytes, byteLength);
}

bool AutoStringReAlloc(AutoString* target, const char16_t* text) {
    if (!target)
        return false;
    // A null text gives the null, empty string and frees the old one.
    AutoString replacement = text ? AutoStringAllocLen(text, unitsBeforeNul(text)) : nullptr;
    if (text && !replacement)
        return false;
    AutoStringFree(*target);
    *target = replacement;
    return true;
}

void AutoStringFree(AutoString s) {
    if (s)
        std::free(blockOf(s));
}

std::uint32_t AutoStringByteLength(const char16_t* s) {
    if (!s)
        return 0;
    std::uint32_t length = 0;
    // memcpy reads the prefix without any alignment assumption.
    std::memcpy(&length, blockOf(s), kPrefixBytes);
    return length;
}
