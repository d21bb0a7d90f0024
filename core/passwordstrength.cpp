#include "passwordstrength.h"

#include "hashservices.h"

#include <zxcvbn.h>

#include <crypt.h>
#include <ctime>
#include <mutex>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string.h>

namespace {

// zxcvbn's score thresholds, in guesses: 10^3, 10^6, 10^8 and 10^10.
int scoreOf(double bits) {
    const double guessesLog10 = bits * std::log10(2.0);
    if (guessesLog10 < 3)
        return 0;
    if (guessesLog10 < 6)
        return 1;
    if (guessesLog10 < 8)
        return 2;
    if (guessesLog10 < 10)
        return 3;
    return 4;
}

// One dictionary entry, possibly in leet spelling, covering all of the input.
bool wholeDictionaryEntry(const ZxcMatch_t* info, int length) {
    if (!info || info->Next || info->Begin != 0 || info->Length != length)
        return false;
    const int type = info->Type & ~MULTIPLE_MATCH;
    return type == DICTIONARY_MATCH || type == DICT_LEET_MATCH;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least time per hash of a few batches: other load only adds to it.
double measuredSeconds(const char* setting, int batch) {
    double least = 1;
    for (int run = 0; run < 3; ++run) {
        struct crypt_data work;
        std::memset(&work, 0, sizeof work);
        const double start = threadSeconds();
        for (int i = 0; i < batch; ++i)
            crypt_rn("guess", setting, &work, sizeof work);
        least = std::min(least, (threadSeconds() - start) / batch);
    }
    return least;
}

} // namespace

StrengthInput StrengthInputOf(const QString& password, int significantBytes) {
    StrengthInput input;
    QString part = password.left(password.indexOf(QChar(0)) >= 0 ? password.indexOf(QChar(0))
                                                                : password.size());
    // Whole characters only: a cut surrogate pair would become a replacement
    // character the password does not hold.
    qsizetype end = 0;
    int characters = 0;
    while (end < part.size() && characters < kStrengthCharacterCap) {
        end += part.at(end).isHighSurrogate() && end + 1 < part.size() ? 2 : 1;
        ++characters;
    }
    input.capped = end < part.size();
    input.bytes = part.left(end).toUtf8();
    if (significantBytes > 0 && input.bytes.size() > significantBytes) {
        qsizetype cut = significantBytes;
        // Back to the start of the character the method's limit falls into.
        while (cut > 0 && (static_cast<unsigned char>(input.bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        input.bytes.truncate(cut);
        input.capped = false;
    }
    return input;
}

StrengthEstimate EstimateStrength(QByteArray input) {
    StrengthEstimate estimate;
    ZxcMatch_t* info = nullptr;
    estimate.bits = ZxcvbnMatch(input.constData(), nullptr, &info);
    estimate.common = wholeDictionaryEntry(info, static_cast<int>(input.size()));
    ZxcvbnFreeInfo(info);
    explicit_bzero(input.data(), static_cast<std::size_t>(input.size()));
    estimate.score = scoreOf(estimate.bits);
    return estimate;
}

double GuessingSeconds(double bits, double secondsPerHash) {
    return std::exp2(bits) * secondsPerHash / kAttackerFactor;
}

double SecondsPerGuess(int method, int workFactor) {
    const double estimated = EstimateHashCost(method, workFactor).seconds;
    if (estimated > 0)
        return estimated;
    // $apr1$ is MD5-crypt's 1000 MD5 rounds under another prefix: the same work.
    static std::once_flag once;
    static double des = 0;
    static double md5 = 0;
    std::call_once(once, [] {
        des = measuredSeconds("ab", 200);
        md5 = measuredSeconds("$1$abcdefgh$", 20);
    });
    return method == PWFORGE_DES ? des : md5;
}
