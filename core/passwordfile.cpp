#include "passwordfile.h"

#include "passwordfilereading.h"

#include <QHash>

#include <algorithm>

namespace {

// Shared, so that a hundred thousand lines do not each hold a copy.
const QByteArray& lf() {
    static const QByteArray bytes("\n");
    return bytes;
}
const QByteArray& crlf() {
    static const QByteArray bytes("\r\n");
    return bytes;
}

// A "user:hash" line that reads back as exactly this user and hash.
bool isCleanUserLine(const PasswordFileLine& line, const QByteArray& user, const QByteArray& hash) {
    return !HasControlByte(hash) && line.kind == PasswordFileLine::Kind::User &&
           !line.readDifferently && line.user == user && line.hash == hash;
}

} // namespace

PasswordFile PasswordFile::fromBytes(const QByteArray& bytes) {
    PasswordFile file;
    file.readBytes_ = bytes;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            file.lines_.append(PasswordFileLine::read(bytes.sliced(start), {}));
            break;
        }
        const bool withCr = newline > start && bytes[newline - 1] == '\r';
        const qsizetype end = withCr ? newline - 1 : newline;
        file.lines_.append(
            PasswordFileLine::read(bytes.sliced(start, end - start), withCr ? crlf() : lf()));
        start = newline + 1;
    }
    file.markDuplicatesAndStops();
    return file;
}

QByteArray PasswordFile::toBytes() const {
    qsizetype size = 0;
    for (const PasswordFileLine& line : lines_)
        size += line.text.size() + line.lineEnd.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const PasswordFileLine& line : lines_)
        bytes.append(line.text).append(line.lineEnd);
    return bytes;
}

const QList<PasswordFileLine>& PasswordFile::lines() const {
    if (marksStale_)
        markDuplicatesAndStops();
    return lines_;
}

int PasswordFile::userCount() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const auto& line) {
        return line.kind == PasswordFileLine::Kind::User;
    }));
}

int PasswordFile::otherLineCount() const {
    return static_cast<int>(lines_.size()) - userCount();
}

int PasswordFile::findUser(const QByteArray& user) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == PasswordFileLine::Kind::User && lines_[i].user == user)
            return static_cast<int>(i);
    return -1;
}

// Both marks depend on the lines before: the first line of a name is the one
// the servers use, and Apache reads nothing after an over-long line.
void PasswordFile::markDuplicatesAndStops() const {
    QHash<QByteArray, bool> seen;
    seen.reserve(lines_.size());
    bool apacheStopped = false;
    for (PasswordFileLine& line : lines_) {
        if (line.kind == PasswordFileLine::Kind::User) {
            bool shadowedByColonless = false;
            const auto earlier = seen.constFind(line.user);
            if (earlier == seen.cend())
                seen.insert(line.user, false);
            else
                shadowedByColonless = earlier.value();
            line.duplicate = earlier != seen.cend();
            // lighttpd skips a line without ':', the others take it for the user.
            line.readDifferently =
                apacheStopped || shadowedByColonless || ServersReadDifferently(line);
        } else if (IsOverLongLine(line)) {
            apacheStopped = true;
        } else if (const QByteArray name = NameOfLineWithoutColon(line); !name.isEmpty()) {
            seen.insert(name, true);
        }
    }
    marksStale_ = false;
}

QByteArray PasswordFile::fileLineEnd() const {
    for (const PasswordFileLine& line : lines_)
        if (!line.lineEnd.isEmpty())
            return line.lineEnd;
    return lf();
}

bool PasswordFile::addUser(const QByteArray& user, const QByteArray& hash) {
    const QByteArray lineEnd = fileLineEnd();
    PasswordFileLine added = PasswordFileLine::read(user + ':' + hash, lineEnd);
    if (CheckUserName(user) != UserNameProblem::None || !isCleanUserLine(added, user, hash))
        return false;
    if (!lines_.isEmpty() && lines_.last().lineEnd.isEmpty()) {
        // Read anew as it will be read back: a CR already at its end makes
        // the line end CR LF whatever the file's line end is.
        PasswordFileLine& last = lines_.last();
        last = last.text.endsWith('\r') ? PasswordFileLine::read(last.text.chopped(1), crlf())
                                        : PasswordFileLine::read(last.text, lineEnd);
    }
    lines_.append(std::move(added));
    marksStale_ = modified_ = true;
    return true;
}

bool PasswordFile::setHash(int lineIndex, const QByteArray& hash) {
    if (lineIndex < 0 || lineIndex >= lines_.size() ||
        lines_[lineIndex].kind != PasswordFileLine::Kind::User)
        return false;
    PasswordFileLine& line = lines_[lineIndex];
    PasswordFileLine changed = PasswordFileLine::read(line.user + ':' + hash, line.lineEnd);
    if (!isCleanUserLine(changed, line.user, hash))
        return false;
    line = std::move(changed);
    marksStale_ = modified_ = true;
    return true;
}

void PasswordFile::removeLine(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= lines_.size())
        return;
    lines_.removeAt(lineIndex);
    marksStale_ = modified_ = true;
}
