/*
 * Turns a CostEstimate into one approximate, translatable phrase. This is either a duration in the
 * largest unit that fits, or memory in GiB when memory alone is over its limit. Each phrase goes
 * through GetText with a German default, and the rounded number replaces the $%s1$ placeholder.
 */
#include "costtext.h"

#include "language.h"

#include <array>
#include <cmath>

namespace {

// Filled here: GetText fills only translations, never the German default.
QString text(const char* key, const char* german, const QString& value) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german))
        .replace(QLatin1String("$%s1$"), value);
}

QString durationText(double seconds) {
    struct Unit {
        double seconds;
        const char* key;
        const char* german;
    };
    // Each unit from twice its size on, so the number is never 1.
    static constexpr std::array<Unit, 5> kUnits = {{
        {365.25 * 86400, "Cost|years", "etwa $%s1$ Jahre"},
        {86400, "Cost|days", "etwa $%s1$ Tage"},
        {3600, "Cost|hours", "etwa $%s1$ Stunden"},
        {60, "Cost|minutes", "etwa $%s1$ Minuten"},
        {1, "Cost|seconds", "etwa $%s1$ Sekunden"},
    }};
    // The seconds unit takes any value left, even one below 2, so the loop always returns.
    // Example: 90 seconds is under 2 minutes and reads "etwa 90 Sekunden", while 7200 seconds
    // reaches 2 hours and reads "etwa 2 Stunden".
    for (const Unit& unit : kUnits)
        if (seconds >= 2 * unit.seconds || unit.seconds == 1) {
            const double count = std::round(seconds / unit.seconds);
            // Beyond a billion years the figure means nothing more.
            const QString number =
                count > 1e9 ? QStringLiteral(">1000000000") : QString::number(count, 'f', 0);
            return text(unit.key, unit.german, number);
        }
    return {};
}

} // namespace

QString CostText(const CostEstimate& cost) {
    // Memory is named only when the time is within kCostLimitSeconds and the bytes exceed
    // kCostLimitBytes. When the time is over its limit, the duration is shown even if memory is
    // over too.
    if (cost.seconds > kCostLimitSeconds || cost.bytes <= kCostLimitBytes)
        return durationText(cost.seconds);
    // Divides by 2^30, so 3221225472 bytes gives 3 GiB. Values past a billion are capped, as for
    // durations.
    const double gibibytes = static_cast<double>(cost.bytes) / static_cast<double>(qint64(1) << 30);
    const QString number = gibibytes > 1e9 ? QStringLiteral(">1000000000")
                                           : QString::number(std::round(gibibytes), 'f', 0);
    return text("Cost|memory", "etwa $%s1$ GiB Speicher", number);
}

QString CostLimitsText() {
    return GetText(QStringLiteral("Cost|limits"),
                   QString::fromUtf8("Pwforge macht und prüft nur Hashes, die höchstens "
                                     "eine Minute und 1 GiB Speicher brauchen."));
}
