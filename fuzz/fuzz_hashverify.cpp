// Hash identification and checking on arbitrary bytes: "<password>\n<hash>",
// or the whole input as the hash of a fixed password. Whatever the bytes, the
// answers stay within their ranges and only a recognised hash can match.
#include "hashlib/pwforge.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Hashes may name any work factor their form allows; a fuzzer cannot wait for
// bcrypt cost 31 or a billion SHA-crypt rounds, so those are only identified.
bool isCheapToCheck(std::string_view hash, std::int32_t method) {
    auto number = [](std::string_view digits) {
        long value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return result.ec == std::errc() ? value : LONG_MAX;
    };
    switch (method) {
    case PWFORGE_BCRYPT:
        return number(hash.substr(4, 2)) <= 5;
    case PWFORGE_SHA256:
    case PWFORGE_SHA512: {
        const std::string_view rest = hash.substr(3);
        return !rest.starts_with("rounds=") || number(rest.substr(7, rest.find('$', 7) - 7)) <= 5000;
    }
    case PWFORGE_YESCRYPT:
        return hash.starts_with("$y$j75$") || hash.starts_with("$y$j85$");
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string password = split == std::string::npos ? "password" : input.substr(0, split);
    const std::string hash = split == std::string::npos ? input : input.substr(split + 1);

    const std::int32_t method = pwforge_identify(hash.c_str());
    if (method < PWFORGE_UNKNOWN || method > PWFORGE_SHA1)
        std::abort();
    if (!isCheapToCheck(hash.c_str(), method))
        return 0;

    AutoString variable =
        AutoStringAllocBytes(password.data(), static_cast<std::uint32_t>(password.size()));
    const std::int32_t verdict = pwforge_verify(&variable, hash.c_str());
    const bool handedOver = std::string_view(reinterpret_cast<const char*>(variable)) == "Good Bye";
    AutoStringFree(variable);
    if (verdict < -1 || verdict > 1 || !handedOver)
        std::abort();
    if (method == PWFORGE_UNKNOWN && verdict != -1)
        std::abort();
    return 0;
}
