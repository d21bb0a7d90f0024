// Each method through pwforge_hash against a direct call of the library that
// does the work (crypt_rn, apr_md5_encode) with the same password, salt and
// work factor: what the hash library adds should stay within 5%.
#include "hashlib/pwforge.h"

#include <apr_md5.h>
#include <benchmark/benchmark.h>

#include <crypt.h>
#include <cstring>
#include <string>

namespace {

const std::string kPassword = "correct horse battery";

struct Case {
    const char* name;
    PwforgeMethod method;
    int workFactor;
    const char* salt;
    const char* directSetting; // the same salt and work factor as the library builds them
};

constexpr Case kCases[] = {
    {"des", PWFORGE_DES, 0, "ab", "ab"},
    {"apr1", PWFORGE_APR1, 0, "saltsalt", "$apr1$saltsalt"},
    {"bcrypt_10", PWFORGE_BCRYPT, 10, "abcdefghijklmnopqrstuu", "$2y$10$abcdefghijklmnopqrstuu"},
    {"sha256_5000", PWFORGE_SHA256, 5000, "saltstring", "$5$saltstring"},
    {"sha512_5000", PWFORGE_SHA512, 5000, "saltstring", "$6$saltstring"},
    {"yescrypt_5", PWFORGE_YESCRYPT, 5, "F5Jx5fExrKuPp53xLKQ..1", "$y$j9T$F5Jx5fExrKuPp53xLKQ..1"},
};

void BM_Direct(benchmark::State& state, const Case& c) {
    char apr1[120];
    for (auto _ : state) {
        if (c.method == PWFORGE_APR1) {
            apr_md5_encode(kPassword.c_str(), c.directSetting, apr1, sizeof apr1);
            benchmark::DoNotOptimize(apr1);
        } else {
            struct crypt_data work;
            work.initialized = 0;
            std::memset(work.reserved, 0, sizeof work.reserved);
            benchmark::DoNotOptimize(crypt_rn(kPassword.c_str(), c.directSetting, &work, sizeof work));
        }
    }
}

void BM_Library(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        AutoString variable = AutoStringAllocBytes(kPassword.data(), kPassword.size());
        AutoString hash = pwforge_hash(&variable, c.method, c.workFactor, c.salt);
        benchmark::DoNotOptimize(hash);
        if (AutoStringByteLength(hash) == 0)
            state.SkipWithError("no hash");
        AutoStringFree(hash);
        AutoStringFree(variable);
    }
}

const bool kRegistered = [] {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Direct/") + c.name).c_str(), BM_Direct, c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_Library/") + c.name).c_str(), BM_Library, c)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
