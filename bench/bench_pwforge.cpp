// The hash library's entry point against a bare crypt_rn call on the same
// passwords and salts: what the library adds (salt choice, string handling,
// wiping) should cost next to nothing beside DES itself.
#include "hashlib/pwforge.h"

#include <benchmark/benchmark.h>

#include <crypt.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kPasswords = {"password", "s3cret!pass", "Grüße🔑", "x",
                                             std::string(100, 'k')};
constexpr int kSaltIndices[][2] = {{0, 1}, {63, 26}, {64, 64}, {12, 40}, {5, 61}};
constexpr char kSalts[][3] = {"ab", "/A", "Gc", "mO", "f9"};

void BM_CryptRn(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& password = kPasswords[i % kPasswords.size()];
        struct crypt_data work;
        work.initialized = 0;
        std::memset(work.reserved, 0, sizeof work.reserved);
        benchmark::DoNotOptimize(
            crypt_rn(password.c_str(), kSalts[i % std::size(kSalts)], &work, sizeof work));
        ++i;
    }
}

void BM_Pwforge(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& password = kPasswords[i % kPasswords.size()];
        AutoString variable = AutoStringAllocBytes(password.data(), password.size());
        const int* salt = kSaltIndices[i % std::size(kSaltIndices)];
        AutoString result = pwforge(&variable, salt[0], salt[1]);
        benchmark::DoNotOptimize(result);
        AutoStringFree(result);
        AutoStringFree(variable);
        ++i;
    }
}

} // namespace

BENCHMARK(BM_CryptRn);
BENCHMARK(BM_Pwforge);
