/*
 * Reads each line of a PasswordFile as the header describes. A parsed User line gives its own user
 * and hash. An Other line is scanned by hand: the user is the text before its first ':', and the
 * hash is the field after it. LineUser, FirstInvalidLine and LinesOfUser all use isBlankOrComment,
 * so they skip the same lines, and the file-wide scans walk unmarkedLines().
 */
#include "userlines.h"

namespace {

bool isBlankByte(char c) {
    // Space plus the bytes from tab to carriage return (tab, line feed, vertical tab, form feed,
    // carriage return).
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView withoutLeadingBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlankByte(text.front()))
        text = text.sliced(1);
    return text;
}

QByteArrayView withoutTrailingBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlankByte(text.back()))
        text.chop(1);
    return text;
}

bool isBlankOrComment(const PasswordFileLine& line) {
    // Only leading blanks are skipped before the test, so "  # note" counts as a comment and a
    // line of only white space counts as blank.
    const QByteArrayView text = withoutLeadingBlanks(line.text());
    return text.isEmpty() || text.startsWith('#');
}

} // namespace

QByteArrayView LineUser(const PasswordFileLine& line) {
    if (line.kind == PasswordFileLine::Kind::User)
        return line.user();
    if (line.kind != PasswordFileLine::Kind::Other || isBlankOrComment(line))
        return {};
    const QByteArrayView text = withoutLeadingBlanks(line.text());
    const qsizetype colon = text.indexOf(':');
    // Leading blanks are dropped, but blanks before the colon stay part of the user: " bob :x"
    // gives "bob ".
    return colon < 0 ? QByteArrayView() : text.first(colon);
}

QByteArrayView LineHash(const PasswordFileLine& line) {
    if (line.kind == PasswordFileLine::Kind::User)
        return line.hash();
    const QByteArrayView text = line.text();
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return {};
    // Example: " u : h :x" is cut to " h " at the second ':' and trimmed to "h". For
    // "u:realm:hash" this gives "realm".
    QByteArrayView hash = text.sliced(colon + 1);
    if (const qsizetype end = hash.indexOf(':'); end >= 0)
        hash = hash.first(end);
    return withoutTrailingBlanks(withoutLeadingBlanks(hash));
}

int FirstInvalidLine(const PasswordFile& file, int endLine) {
    const QList<PasswordFileLine>& lines = file.unmarkedLines();
    const int end = endLine < 0 ? int(lines.size()) : std::min(endLine, int(lines.size()));
    for (int i = 0; i < end; ++i)
        if (lines[i].kind != PasswordFileLine::Kind::User && !isBlankOrComment(lines[i]) &&
            !lines[i].text().contains(':'))
            return i;
    return -1;
}

QList<int> LinesOfUser(const PasswordFile& file, const QByteArray& user) {
    QList<int> found;
    const QList<PasswordFileLine>& lines = file.unmarkedLines();
    for (int i = 0; i < lines.size(); ++i) {
        const PasswordFileLine& line = lines[i];
        // contains(user) is a quick pre-test before LineUser parses the line. A blank, comment or
        // colon-less Other line gives an empty LineUser and so never matches a non-empty user.
        const bool match = line.kind == PasswordFileLine::Kind::User
                               ? line.user() == user
                               : line.kind == PasswordFileLine::Kind::Other &&
                                     line.text().contains(user) && LineUser(line) == user;
        if (match)
            found.append(i);
    }
    return found;
}
