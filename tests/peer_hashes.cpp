// Prints hashes made through the hash library for the peer test:
//   peer_hashes PASSWORD            one "<method>:<hash>" line per method, fresh salts
//   peer_hashes PASSWORD apr1 SALT  the $apr1$ hash with that salt
#include "hashlib/pwforge.h"

#include <cstdio>
#include <cstring>

namespace {

struct Method {
    const char* name;
    PwforgeMethod value;
};
constexpr Method kMethods[] = {{"des", PWFORGE_DES},         {"apr1", PWFORGE_APR1},
                               {"bcrypt", PWFORGE_BCRYPT},   {"sha256", PWFORGE_SHA256},
                               {"sha512", PWFORGE_SHA512},   {"yescrypt", PWFORGE_YESCRYPT}};

bool printHash(const char* label, const char* password, PwforgeMethod method, const char* salt) {
    AutoString variable = AutoStringAllocBytes(password, static_cast<std::uint32_t>(std::strlen(password)));
    AutoString hash = pwforge_hash(&variable, method, 0, salt);
    const bool made = AutoStringByteLength(hash) > 0;
    if (made)
        std::printf(label ? "%s:%s\n" : "%s%s\n", label ? label : "", reinterpret_cast<const char*>(hash));
    AutoStringFree(hash);
    AutoStringFree(variable);
    return made;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[2], "apr1") == 0)
        return printHash(nullptr, argv[1], PWFORGE_APR1, argv[3]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PASSWORD [apr1 SALT]\n", argv[0]);
        return 2;
    }
    for (const Method& method : kMethods)
        if (!printHash(method.name, argv[1], method.value, nullptr))
            return 1;
    return 0;
}
