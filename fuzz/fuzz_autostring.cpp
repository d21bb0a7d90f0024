// Allocation, reallocation and freeing driven by arbitrary bytes: lengths and
// contents always agree, and the sanitizers see every overrun.
#include "platform/autostring.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t byteLength = static_cast<uint32_t>(size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 1);

    AutoString s = AutoStringAllocBytes(bytes, byteLength);
    if (!s || AutoStringByteLength(s) != byteLength || std::memcmp(s, bytes, byteLength) != 0)
        std::abort();
    if (reinterpret_cast<const char*>(s)[byteLength] != 0 ||
        reinterpret_cast<const char*>(s)[byteLength + 1] != 0)
        std::abort();

    // Reallocate to the input read as NUL-terminated two-byte text.
    std::vector<char16_t> text(byteLength / 2 + 1, 0);
    std::memcpy(text.data(), bytes, (byteLength / 2) * 2);
    std::size_t units = 0;
    while (text[units] != 0)
        ++units;
    if (!AutoStringReAlloc(&s, text.data()))
        std::abort();
    if (AutoStringByteLength(s) != units * 2 || std::memcmp(s, text.data(), units * 2) != 0)
        std::abort();

    AutoString zeroed = AutoStringAllocLen(nullptr, data[0]);
    for (uint32_t i = 0; i <= data[0]; ++i)
        if (zeroed[i] != 0)
            std::abort();
    AutoStringFree(zeroed);
    AutoStringFree(s);
    return 0;
}
