#include "quoted.h"

namespace {

// Longer than any text the windows have room for, so a text that fits is
// always quoted whole.
constexpr qsizetype kLongestQuoted = 200;

} // namespace

QString Quoted(const QString& text) {
    if (text.size() <= kLongestQuoted)
        return QLatin1Char('"') + text + QLatin1Char('"');
    qsizetype end = kLongestQuoted;
    if (text[end - 1].isHighSurrogate())
        --end; // never half a character
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(end)).arg(text.size());
}
