/*
 * Estimates password strength off the UI thread and turns the last estimate into text in the
 * current language. update raises a generation counter, wipes any queued request, and then either
 * clears the meter or queues the new input as the single pending request. startNext hands that
 * request to RunHashJob only when no job is running. The finishing callback keeps a result only if
 * its generation is still current, then starts whatever is pending. note and details read only the
 * stored numbers in shown_.
 */
#include "strengthmeter.h"

#include "core/hashjob.h"
#include "core/hashmethod.h"
#include "core/language.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The key is Latin-1; the German fallback is UTF-8.
QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

// Fills "$%s1$" and "$%s2$" here: GetText fills only translations.
QString filled(QString pattern, const QString& first, const QString& second = QString()) {
    // A missing second value replaces "$%s2$" with nothing.
    return pattern.replace(QLatin1String("$%s1$"), first).replace(QLatin1String("$%s2$"), second);
}

// explicit_bzero zeroes the bytes in a way the compiler may not drop as a dead store; clear then
// empties the array.
void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

struct Verdict {
    const char* key;
    const char* german;
};
// Indexed by the estimate's score, which must lie from 0 to 4.
const std::array<Verdict, 5> kVerdicts = {{{"Main|meterScore0", "Sehr schwach"},
                                           {"Main|meterScore1", "Schwach"},
                                           {"Main|meterScore2", "Mäßig"},
                                           {"Main|meterScore3", "Stark"},
                                           {"Main|meterScore4", "Sehr stark"}}};

// A unit's length in seconds, with its translation key and German pattern.
struct Unit {
    double seconds;
    const char* key;
    const char* german;
};
// Largest first; each is used from two of it upwards.
const std::array<Unit, 5> kUnits = {{{365.25 * 86400, "Main|meterYears", "~$%s1$ Jahren"},
                                     {86400, "Main|meterDays", "~$%s1$ Tagen"},
                                     {3600, "Main|meterHours", "~$%s1$ Std."},
                                     {60, "Main|meterMinutes", "~$%s1$ Min."},
                                     {1, "Main|meterSeconds", "~$%s1$ Sek."}}};

// Below the UI thread and the hashes in priority: an odd input keeps zxcvbn
// busy for tens of milliseconds, and on a loaded machine that time must not
// come out of the window's. On Linux the nice value belongs to the thread.
void lowerThisThreadsPriority() {
    // Gives the calling thread a nice value of 10; the estimate runs either way.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

// What the worker hands back to the UI thread.
struct Result {
    StrengthEstimate estimate;
    double seconds = 0;
};

} // namespace

QString GuessingTimeText(double seconds) {
    // Also catches NaN, since every comparison with NaN is false.
    if (!(seconds >= 1))
        return text("Main|meterUnderSecond", "< 1 Sek.");
    if (seconds >= 100 * kUnits[0].seconds)
        return text("Main|meterCenturies", "Jahrhunderten");
    // The first unit with at least two counts wins. For 10800 s, days give 0.125 and hours give 3,
    // so the result is "~3 Std.". For 90 s, minutes give 1.5, so it falls through to "~90 Sek.".
    for (const Unit& unit : kUnits) {
        const double count = seconds / unit.seconds;
        if (count >= 2 || unit.seconds == 1)
            return filled(text(unit.key, unit.german), QString::number(std::llround(count)));
    }
    return QString();
}

StrengthMeter::StrengthMeter(QObject* parent) : QObject(parent) {}

void StrengthMeter::update(const QString& password, int method, int workFactor,
                           int significantBytes) {
    // Every call makes the result of an earlier input stale, including one still being computed.
    ++generation_;
    // A queued input that was never started is wiped before it is replaced.
    wipe(pending_.bytes);
    hasPending_ = false;
    // Clears at once, with no job started.
    if (password.isEmpty()) {
        hasShown_ = false;
        emit changed();
        return;
    }
    const StrengthInput input = StrengthInputOf(password, significantBytes);
    pending_ = {input.bytes, input.capped, method, workFactor, generation_};
    hasPending_ = true;
    startNext();
}

// Called from update and from each job's completion, so at most one estimate runs at a time.
void StrengthMeter::startNext() {
    if (running_ || !hasPending_)
        return;
    QByteArray bytes = std::move(pending_.bytes); // the worker owns the only copy now
    pending_.bytes = QByteArray();
    // The copy carries no bytes, only what the completion needs: generation, cap flag, method and
    // work factor.
    const Request request = pending_;
    hasPending_ = false;
    running_ = true;
    // Each estimate gets a thread of its own, never more than one at a time;
    // a meter gone meanwhile never hears of the result.
    RunHashJob(
        this,
        [bytes = std::move(bytes), method = request.method,
         workFactor = request.workFactor]() mutable {
            lowerThisThreadsPriority();
            Result result;
            result.estimate = EstimateStrength(std::move(bytes));
            // The estimated bits are combined with the per-guess cost of the method and work
            // factor.
            result.seconds =
                GuessingSeconds(result.estimate.bits, SecondsPerGuess(method, workFactor));
            return result;
        },
        [this, request](const Result& result) {
            // Cleared before startNext, so the pending request can start.
            running_ = false;
            // A stale result is dropped, but the next request still starts.
            if (request.generation == generation_) {
                shown_ = {result.estimate, result.seconds, request.capped, request.method,
                          request.workFactor};
                hasShown_ = true;
                emit changed();
            }
            startNext();
        });
}

QString StrengthMeter::note() const {
    if (!hasShown_)
        return QString();
    // A common password overrides the score's verdict.
    const QString verdict =
        shown_.estimate.common
            ? text("Main|meterCommon", "Häufiges Passwort")
            : text(kVerdicts[static_cast<std::size_t>(shown_.estimate.score)].key,
                   kVerdicts[static_cast<std::size_t>(shown_.estimate.score)].german);
    return filled(text("Main|meterNote", "$%s1$ – erraten in $%s2$"), verdict,
                  GuessingTimeText(shown_.seconds));
}

QString StrengthMeter::details() const {
    if (!hasShown_)
        return QString();
    const HashForm& form = FormOf(static_cast<HashMethod>(shown_.method));
    QString method = QString::fromUtf8(form.name.data(), qsizetype(form.name.size()));
    if (form.workFactor.exists()) {
        const WorkFactorRange& range = form.workFactor;
        // A work factor of 0 means the method's default; any other value is clamped into the
        // method's range, as the hash would use it.
        const int used = shown_.workFactor == 0
                             ? range.byDefault
                             : std::clamp(shown_.workFactor, range.minimum, range.maximum);
        method = filled(text("Main|meterWork", "$%s1$ mit Aufwand $%s2$"), method,
                        QString::number(used));
    }
    QStringList lines{note(),
                      filled(text("Main|meterAttack", "Offline-Angriff auf den Hash mit $%s1$, "
                                                      "$%s2$-mal so schnell wie dieser Rechner."),
                             method, QString::number(kAttackerFactor, 'f', 0))};
    if (shown_.capped)
        lines << filled(text("Main|meterCapped", "Bewertet: die ersten $%s1$ Zeichen."),
                        QString::number(kStrengthCharacterCap));
    return lines.join(QLatin1Char('\n'));
}
