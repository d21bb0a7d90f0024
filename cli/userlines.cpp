#include "userlines.h"

namespace {

bool isBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArray withoutLeadingBlanks(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlankByte(text[i]))
        ++i;
    return text.mid(i);
}

bool isBlankOrComment(const PasswordFileLine& line) {
    const QByteArray text = withoutLeadingBlanks(line.text);
    return text.isEmpty() || text.startsWith('#');
}

} // namespace

QByteArray LineUser(const PasswordFileLine& line) {
    if (line.kind == PasswordFileLine::Kind::User)
        return line.user;
    if (line.kind != PasswordFileLine::Kind::Other || isBlankOrComment(line))
        return QByteArray();
    const QByteArray text = withoutLeadingBlanks(line.text);
    const qsizetype colon = text.indexOf(':');
    return colon < 0 ? QByteArray() : text.left(colon);
}

QByteArray LineHash(const PasswordFileLine& line) {
    if (line.kind == PasswordFileLine::Kind::User)
        return line.hash;
    const qsizetype colon = line.text.indexOf(':');
    if (colon < 0)
        return QByteArray();
    const qsizetype end = line.text.indexOf(':', colon + 1);
    return line.text.mid(colon + 1, end < 0 ? -1 : end - colon - 1).trimmed();
}

int FirstInvalidLine(const PasswordFile& file, int endLine) {
    const QList<PasswordFileLine>& lines = file.lines();
    const int end = endLine < 0 ? int(lines.size()) : std::min(endLine, int(lines.size()));
    for (int i = 0; i < end; ++i)
        if (lines[i].kind != PasswordFileLine::Kind::User && !isBlankOrComment(lines[i]) &&
            !lines[i].text.contains(':'))
            return i;
    return -1;
}

QList<int> LinesOfUser(const PasswordFile& file, const QByteArray& user) {
    QList<int> found;
    const QList<PasswordFileLine>& lines = file.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const PasswordFileLine& line = lines[i];
        const bool match = line.kind == PasswordFileLine::Kind::User
                               ? line.user == user
                               : line.kind == PasswordFileLine::Kind::Other &&
                                     line.text.contains(user) && LineUser(line) == user;
        if (match)
            found.append(i);
    }
    return found;
}
