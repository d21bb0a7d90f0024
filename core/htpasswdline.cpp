/*
 * Turns pasted text into an HtpasswdLine. It trims the text, treats blank input as Empty, and
 * rejects comment lines. It splits at the first ":" into user and hash, with the hash ending at
 * any further ":", then checks every character of both. For a whole line it also records the two
 * layouts other servers read differently. HasKnownHashPrefix asks the method table whether a hash
 * begins with a known scheme.
 */
#include "htpasswdline.h"

#include "hashlib/methodtable.h"

#include <algorithm>

namespace {

// Hashes are printable ASCII without blanks.
bool isHashCharacter(QChar c) {
    // Only 0x21 to 0x7E pass, so a space, DEL or a line break left inside a hash rejects it.
    return c.unicode() > 0x20 && c.unicode() < 0x7F;
}

// User names may be any text on one line (Apache splits at ":" only).
bool isUserCharacter(QChar c) {
    // Control characters include tab, CR and LF, so a paste of two lines fails here even when it
    // has no colon.
    return c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line &&
           c.category() != QChar::Separator_Paragraph;
}

HtpasswdLine malformed() {
    HtpasswdLine line;
    line.kind = HtpasswdLine::Kind::Malformed;
    return line;
}

} // namespace

HtpasswdLine ParseHtpasswdLine(const QString& text) {
    const QString trimmed = text.trimmed();
    // A default HtpasswdLine has kind Empty.
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1Char('#')))
        return malformed();

    QString user;
    QString hash = trimmed;
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        user = trimmed.first(colon);
        const qsizetype end = trimmed.indexOf(QLatin1Char(':'), colon + 1);
        // For "bob:$apr1$x:extra" the colon is at 3 and the next at 11, so the length is 11-3-1=7
        // and the hash is "$apr1$x".
        hash = trimmed.sliced(colon + 1, (end < 0 ? trimmed.size() : end) - colon - 1);
        // A line such as ":hash" has a colon but no user.
        if (user.isEmpty())
            return malformed();
    }
    if (hash.isEmpty())
        return malformed();
    if (!std::all_of(user.begin(), user.end(), isUserCharacter) ||
        !std::all_of(hash.begin(), hash.end(), isHashCharacter))
        return malformed();

    HtpasswdLine line;
    line.kind = HtpasswdLine::Kind::Hash;
    line.user = user;
    // The check above keeps every hash character below 0x7F, so the Latin-1 conversion loses
    // nothing.
    line.hash = hash.toLatin1();
    if (colon >= 0) {
        // Blanks are judged on the untrimmed text with only its trailing CR and LF removed, so
        // "bob:h\r\n" sets no flag and "bob:h \n" does.
        QStringView withoutLineEnd(text);
        while (withoutLineEnd.endsWith(QLatin1Char('\n')) ||
               withoutLineEnd.endsWith(QLatin1Char('\r')))
            withoutLineEnd.chop(1);
        // The view cannot be empty here, since the trimmed text is non-empty and only CR and LF
        // were chopped.
        line.blanksAtEdges = withoutLineEnd.front().isSpace() || withoutLineEnd.back().isSpace();
        line.furtherField = trimmed.indexOf(QLatin1Char(':'), colon + 1) >= 0;
    }
    return line;
}

bool HasKnownHashPrefix(const QByteArray& hash) {
    const std::string_view text(hash.constData(), static_cast<std::size_t>(hash.size()));
    // The view reads the array's bytes in place; a null result means no known prefix matched.
    return formWithPrefixOf(text) != nullptr;
}
