// What a hash costs on this machine: its work (hashparameters) times the
// time one unit of that work takes here, measured once per method with a
// small hash of the same method through the system crypt.
#include "hashservices.h"

#include "hashparameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <crypt.h>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>

namespace {

// A setting of each costly method that takes about a millisecond.
struct Calibration {
    int method;
    std::string_view setting;
};
constexpr std::array kCalibrations = {
    Calibration{PWFORGE_BCRYPT, "$2b$04$abcdefghijklmnopqrstuu"},
    Calibration{PWFORGE_SHA256, "$5$rounds=1000$abcdefghijklmnop"},
    Calibration{PWFORGE_SHA512, "$6$rounds=1000$abcdefghijklmnop"},
    Calibration{PWFORGE_YESCRYPT, "$y$j75$pCmcoVgaWUM41inJ7JZE7/"},
    Calibration{PWFORGE_GOST_YESCRYPT, "$gy$j75$3tRgdVGFV2TeXJcPr8nXS."},
    Calibration{PWFORGE_SCRYPT, "$7$8U..../....cMKiKct061jjvgFp"},
    Calibration{PWFORGE_SHA1CRYPT, "$sha1$1000$ExEikPxcP5HEM//iU6K4$"},
    Calibration{PWFORGE_SUNMD5, "$md5,rounds=1000$GoNCrOe6$"},
    Calibration{PWFORGE_BSDICRYPT, "_..0.qjtb"},
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least CPU time of a few runs: the machine's other load only adds.
double secondsOfCrypt(std::string_view setting) {
    const std::string text(setting);
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        struct crypt_data work;
        std::memset(&work, 0, sizeof work);
        const double start = threadSeconds();
        crypt_rn("calibration", text.c_str(), &work, sizeof work);
        least = std::min(least, threadSeconds() - start);
    }
    return least;
}

// Seconds per unit of work for `method`; 0 for the fast methods.
double secondsPerUnit(int method) {
    static std::array<std::once_flag, kCalibrations.size()> once;
    static std::array<double, kCalibrations.size()> measured{};
    for (std::size_t i = 0; i < kCalibrations.size(); ++i) {
        if (kCalibrations[i].method != method)
            continue;
        std::call_once(once[i], [i] {
            const std::string_view setting = kCalibrations[i].setting;
            const HashForm* form = formWithPrefixOf(setting);
            const double units = form ? WorkOfHash(*form, setting).units : 0;
            measured[i] = units > 0 ? secondsOfCrypt(setting) / units : 0;
        });
        return measured[i];
    }
    return 0;
}

CostEstimate estimateOf(int method, const HashWork& work) {
    CostEstimate cost;
    cost.seconds = work.units > 0 ? work.units * secondsPerUnit(method) : 0;
    constexpr double kMostBytes = static_cast<double>(std::numeric_limits<qint64>::max());
    cost.bytes = work.bytes >= kMostBytes ? std::numeric_limits<qint64>::max()
                                          : static_cast<qint64>(work.bytes);
    return cost;
}

} // namespace

bool CostEstimate::acceptable() const {
    return seconds <= kCostLimitSeconds && bytes <= kCostLimitBytes;
}

CostEstimate EstimateCheckCost(const QByteArray& hash) {
    const std::string_view text(hash.constData(), static_cast<std::size_t>(hash.size()));
    const HashForm* form = formWithPrefixOf(text);
    return form ? estimateOf(form->method, WorkOfHash(*form, text)) : CostEstimate{};
}

CostEstimate EstimateHashCost(int method, int workFactor) {
    const HashForm* form = mainFormOf(method);
    if (!form || !form->workFactor.exists())
        return {};
    const WorkFactorRange& range = form->workFactor;
    const int used =
        workFactor == 0 ? range.byDefault : std::clamp(workFactor, range.minimum, range.maximum);
    return estimateOf(method, WorkOfNewHash(method, used));
}
