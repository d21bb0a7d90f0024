// How the programs that read .htpasswd files read one line, found by trying
// each as a black box (Apache httpd 2.4 with mod_authn_file, nginx 1.22,
// lighttpd 1.4 and htpasswd -v, Debian 12) on lines with blanks, CRs and
// further fields in every place. The CR of a CR LF line end makes no
// difference to Apache, nginx and htpasswd; lighttpd drops only one CR, that
// one or else one at the end of the text.

#include "passwordfilereading.h"

#include <algorithm>
#include <cstring>

namespace {

// Apache reads lines of up to 8190 bytes and its line end; at a longer line
// it stops reading the file, so no later user can log in there.
constexpr qsizetype kApacheLineBytes = 8191;

// White space as Apache's apr_isspace knows it.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

QByteArrayView trimmed(QByteArrayView bytes) {
    while (!bytes.isEmpty() && isSpace(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && isSpace(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// `bytes` up to the first of the (at most two) `stops`, or all of it.
QByteArrayView upTo(QByteArrayView bytes, QByteArrayView stops) {
    const char first = stops.isEmpty() ? '\n' : stops.front(); // no LF in a line
    const char second = stops.size() > 1 ? stops[1] : first;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == first || bytes[i] == second)
            return bytes.first(i);
    return bytes;
}

struct Reading {
    bool hasUser = false;
    QByteArrayView user;
    QByteArrayView hash;
    bool operator==(const Reading& other) const {
        return hasUser == other.hasUser && user == other.user && hash == other.hash;
    }
};

// The user up to the first ':' of `line`, the hash after it up to the first
// of `hashStops`.
Reading splitAtColon(QByteArrayView line, QByteArrayView hashStops) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return {};
    return {true, line.first(colon), upTo(line.sliced(colon + 1), hashStops)};
}

// Apache: the line trimmed of white space, the hash up to a further ':'.
Reading apacheReading(QByteArrayView text) {
    return splitAtColon(trimmed(text), ":");
}

// nginx: the line as it is, the hash up to a CR or a further ':'.
Reading nginxReading(QByteArrayView text) {
    return splitAtColon(text, "\r:");
}

// lighttpd: one CR at the end dropped, the hash all the rest of the line.
Reading lighttpdReading(QByteArrayView text, bool crlf) {
    if (!crlf && text.endsWith('\r'))
        text.chop(1);
    return splitAtColon(text, {});
}

// htpasswd -v: white space before the user skipped, the line cut at its
// first CR, the hash all the rest.
Reading htpasswdReading(QByteArrayView text) {
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    return splitAtColon(upTo(text, "\r"), {});
}

bool isLowerHex(QByteArrayView bytes) {
    for (const char c : bytes)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// "user:realm:md5" as htdigest writes it.
bool isDigestLine(QByteArrayView afterUser) {
    const qsizetype colon = afterUser.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArrayView digest = afterUser.sliced(colon + 1);
    return digest.size() == 32 && isLowerHex(digest);
}

// The line most files consist of: "user:hash" with no white space around it,
// one ':', no CR and no control byte in the user. Every reader reads it alike,
// and it is told in one pass: a hundred thousand of them are read at every
// opening of a large file. The place of its ':', or -1 for any other line.
qsizetype plainUserLineColon(QByteArrayView text) {
    if (text.isEmpty() || isSpace(text.front()) || isSpace(text.back()) || text.front() == '#')
        return -1;
    // memchr looks at many bytes at a time; only the short user is looked at byte by byte.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const auto* colon = static_cast<const char*>(std::memchr(begin, ':', size_t(end - begin)));
    if (colon == nullptr || colon == begin)
        return -1;
    const char* const hash = colon + 1;
    const auto rest = size_t(end - hash);
    if (std::memchr(hash, ':', rest) != nullptr || std::memchr(hash, '\r', rest) != nullptr ||
        HasControlByte(QByteArrayView(begin, colon)))
        return -1;
    return colon - begin;
}

} // namespace

QByteArrayView PasswordFileLine::lineEnd() const {
    switch (end_) {
    case End::Lf:
        return "\n";
    case End::CrLf:
        return "\r\n";
    case End::None:
        break;
    }
    return {};
}

PasswordFileLine PasswordFileLine::read(QByteArrayView text, End end) {
    PasswordFileLine line;
    line.data_ = text.data();
    line.size_ = static_cast<quint32>(text.size());
    line.end_ = end;
    if (text.size() + line.lineEnd().size() > kApacheLineBytes)
        return line; // Other
    const auto setUser = [&](QByteArrayView user, QByteArrayView hash) {
        line.kind = Kind::User;
        line.userStart_ = static_cast<quint16>(user.data() - text.data());
        line.userSize_ = static_cast<quint16>(user.size());
        line.hashStart_ = static_cast<quint16>(hash.data() - text.data());
        line.hashSize_ = static_cast<quint16>(hash.size());
    };
    if (const qsizetype colon = plainUserLineColon(text); colon >= 0) {
        setUser(text.first(colon), text.sliced(colon + 1));
        return line;
    }
    const QByteArrayView apacheLine = trimmed(text);
    if (apacheLine.isEmpty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (apacheLine.front() == '#') {
        line.kind = Kind::Comment;
        return line;
    }
    const Reading apache = apacheReading(text);
    if (!apache.hasUser || apache.user.isEmpty() || HasControlByte(apache.user) ||
        isDigestLine(apacheLine.sliced(apache.user.size() + 1)))
        return line; // Other
    setUser(apache.user, apache.hash);
    line.readDifferently = ServersReadDifferently(line);
    return line;
}

bool ServersReadDifferently(const PasswordFileLine& line) {
    const QByteArrayView text = line.text();
    if (plainUserLineColon(text) >= 0)
        return false;
    const Reading apache = apacheReading(text);
    return !(nginxReading(text) == apache &&
             lighttpdReading(text, line.lineEnd() == "\r\n") == apache &&
             htpasswdReading(text) == apache);
}

bool HasControlByte(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(), isControl);
}

bool IsOverLongLine(const PasswordFileLine& line) {
    return line.text().size() + line.lineEnd().size() > kApacheLineBytes;
}

QByteArrayView NameOfLineWithoutColon(const PasswordFileLine& line) {
    if (line.kind != PasswordFileLine::Kind::Other || IsOverLongLine(line))
        return {};
    const QByteArrayView apacheLine = trimmed(line.text());
    return apacheLine.contains(':') ? QByteArrayView() : apacheLine;
}

UserNameProblem CheckUserName(const QByteArray& user) {
    if (user.isEmpty())
        return UserNameProblem::Empty;
    if (user.contains(':'))
        return UserNameProblem::Colon;
    if (HasControlByte(user))
        return UserNameProblem::ControlCharacter;
    if (user.size() > kMaxUserNameBytes)
        return UserNameProblem::TooLong;
    if (isSpace(user.front()) || user.front() == '#')
        return UserNameProblem::BadStart;
    return UserNameProblem::None;
}
