// How close the cost estimate comes to what a hash really takes here: each
// setting runs through the system crypt, and the counters give the estimate
// and its ratio to the measured CPU time (1.0 is exact; the limits only need
// the right order of magnitude).
#include "core/hashservices.h"

#include <benchmark/benchmark.h>

#include <crypt.h>
#include <cstring>
#include <ctime>

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_Crypt(benchmark::State& state, const char* setting) {
    const double estimate = EstimateCheckCost(QByteArray(setting)).seconds;
    double spent = 0;
    for (auto _ : state) {
        struct crypt_data work;
        std::memset(&work, 0, sizeof work);
        const double start = threadSeconds();
        benchmark::DoNotOptimize(crypt_rn("correct horse", setting, &work, sizeof work));
        spent += threadSeconds() - start;
    }
    const double measured = spent / static_cast<double>(state.iterations());
    state.counters["estimate_s"] = estimate;
    state.counters["estimate_ratio"] = measured > 0 ? estimate / measured : 0;
}

} // namespace

BENCHMARK_CAPTURE(BM_Crypt, bcrypt_10, "$2b$10$abcdefghijklmnopqrstuu")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, bcrypt_13, "$2y$13$abcdefghijklmnopqrstuu")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, sha256_200000, "$5$rounds=200000$saltstring")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, sha512_200000, "$6$rounds=200000$saltstring")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, yescrypt_5, "$y$j9T$F5Jx5fExrKuPp53xLKQ..1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, yescrypt_8, "$y$jCT$F5Jx5fExrKuPp53xLKQ..1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, yescrypt_5_t2, "$y$j9T//$F5Jx5fExrKuPp53xLKQ..1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, gost_yescrypt_5, "$gy$j9T$F5Jx5fExrKuPp53xLKQ..1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, scrypt_14, "$7$CU..../....cMKiKct061jjvgFp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, sha1crypt_262144, "$sha1$262144$ExEikPxcP5HEM//iU6K4$")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, sunmd5_50000, "$md5,rounds=50000$GoNCrOe6$")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Crypt, bsdicrypt_262143, "_zzz.qjtb")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
