#include "passwordfile.h"

#include "passwordfilereading.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

using End = PasswordFileLine::End;

// A "user:hash" line that reads back as exactly this user and hash.
bool isCleanUserLine(const PasswordFileLine& line, QByteArrayView user, QByteArrayView hash) {
    return !HasControlByte(hash) && line.kind == PasswordFileLine::Kind::User &&
           !line.readDifferently && line.user() == user && line.hash() == hash;
}

// memchr finds the line ends many bytes at a time, unlike a loop over each byte.
qsizetype lineCount(QByteArrayView bytes) {
    qsizetype count = 1;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (at == nullptr)
            break;
        ++count;
        ++at;
    }
    return count;
}

} // namespace

PasswordFile PasswordFile::fromBytes(const QByteArray& bytes) {
    PasswordFile file = parsed(bytes);
    file.readDigest_ = digestOf(bytes);
    return file;
}

PasswordFile PasswordFile::parsed(const QByteArray& bytes) {
    PasswordFile file;
    // The lines point into these bytes, so they must be the file's own:
    // bytes that only borrow their memory (fromRawData) are copied.
    file.bytes_ = bytes;
    if (file.bytes_.data_ptr().d_ptr() == nullptr && !file.bytes_.isEmpty())
        file.bytes_ = QByteArray(bytes.constData(), bytes.size());
    const QByteArrayView all = file.bytes_;
    file.lines_.reserve(lineCount(all));
    const char* start = all.data();
    const char* const end = start + all.size();
    while (start < end) {
        const auto* newline =
            static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        if (newline == nullptr) {
            file.lines_.append(PasswordFileLine::read(QByteArrayView(start, end), End::None));
            break;
        }
        const bool withCr = newline > start && newline[-1] == '\r';
        file.lines_.append(PasswordFileLine::read(
            QByteArrayView(start, withCr ? newline - 1 : newline), withCr ? End::CrLf : End::Lf));
        start = newline + 1;
    }
    // The marks wait until someone asks for them: a command-line edit of one
    // user never needs them.
    file.marksStale_ = true;
    file.ownReadingsOnly_ = true;
    return file;
}

QByteArray PasswordFile::toBytes() const {
    qsizetype size = 0;
    for (const PasswordFileLine& line : lines_)
        size += line.text().size() + line.lineEnd().size();
    QByteArray bytes(size, Qt::Uninitialized);
    char* at = bytes.data();
    for (const PasswordFileLine& line : lines_) {
        const QByteArrayView text = line.text();
        const QByteArrayView end = line.lineEnd();
        at = std::copy(text.begin(), text.end(), at);
        at = std::copy(end.begin(), end.end(), at);
    }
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

int PasswordFile::findUser(QByteArrayView user) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == PasswordFileLine::Kind::User && lines_[i].user() == user)
            return static_cast<int>(i);
    return -1;
}

PasswordFile::Context PasswordFile::contextOf(qsizetype index, QByteArrayView user) const {
    Context context;
    bool userSeen = false; // a line without ':' after the user's first line hides nothing
    for (qsizetype i = 0; i < index; ++i) {
        const PasswordFileLine& line = lines_[i];
        if (line.kind == PasswordFileLine::Kind::User) {
            userSeen = userSeen || line.user() == user;
        } else if (line.kind == PasswordFileLine::Kind::Other) {
            context.apacheStopped = context.apacheStopped || IsOverLongLine(line);
            context.shadowed =
                context.shadowed || (!userSeen && NameOfLineWithoutColon(line) == user);
        }
    }
    return context;
}

// Both marks depend on the lines before: the first line of a name is the one
// the servers use, and Apache reads nothing after an over-long line. Right
// after reading, each user line's readDifferently is its own reading alone.
void PasswordFile::markDuplicatesAndStops() const {
    QHash<QByteArrayView, bool> seen; // a name, and whether a line without ':' gave it
    seen.reserve(lines_.size());
    bool apacheStopped = false;
    // One look-up a line: operator[] finds the name or adds it (as not from
    // a line without ':'), and the grown size tells which it did.
    for (PasswordFileLine& line : lines_) {
        if (line.kind == PasswordFileLine::Kind::User) {
            const qsizetype before = seen.size();
            const bool fromLineWithoutColon = seen[line.user()];
            line.duplicate = seen.size() == before;
            // lighttpd skips a line without ':', the others take it for the user.
            const bool shadowed = line.duplicate && fromLineWithoutColon;
            const bool own = ownReadingsOnly_ ? line.readDifferently : ServersReadDifferently(line);
            line.readDifferently = own || apacheStopped || shadowed;
        } else if (IsOverLongLine(line)) {
            apacheStopped = true;
        } else if (const QByteArrayView name = NameOfLineWithoutColon(line); !name.isEmpty()) {
            const qsizetype before = seen.size();
            bool& fromLineWithoutColon = seen[name];
            if (seen.size() != before)
                fromLineWithoutColon = true;
        }
    }
    marksStale_ = false;
    ownReadingsOnly_ = false;
}

End PasswordFile::fileLineEnd() const {
    for (const PasswordFileLine& line : lines_)
        if (line.end_ != End::None)
            return line.end_;
    return End::Lf;
}

PasswordFileLine PasswordFile::readNew(QByteArray text, End end) {
    newTexts_.push_back(std::move(text));
    return PasswordFileLine::read(newTexts_.back(), end);
}

bool PasswordFile::addUser(const QByteArray& user, const QByteArray& hash) {
    const End lineEnd = fileLineEnd();
    if (CheckUserName(user) != UserNameProblem::None)
        return false;
    PasswordFileLine added = readNew(user + ':' + hash, lineEnd);
    if (!isCleanUserLine(added, user, hash)) {
        newTexts_.pop_back();
        return false;
    }
    if (!lines_.isEmpty() && lines_.last().end_ == End::None) {
        // Read anew as it will be read back: a CR already at its end makes
        // the line end CR LF whatever the file's line end is.
        PasswordFileLine& last = lines_.last();
        const QByteArrayView text = last.text();
        last = text.endsWith('\r') ? PasswordFileLine::read(text.chopped(1), End::CrLf)
                                   : PasswordFileLine::read(text, lineEnd);
        marksStale_ = true;
    }
    if (!marksStale_) {
        const Context context = contextOf(lines_.size(), user);
        added.duplicate = context.shadowed || findUser(user) >= 0;
        added.readDifferently = context.apacheStopped || context.shadowed;
    }
    lines_.append(added);
    modified_ = true;
    return true;
}

bool PasswordFile::setHash(int lineIndex, const QByteArray& hash) {
    if (lineIndex < 0 || lineIndex >= lines_.size() ||
        lines_[lineIndex].kind != PasswordFileLine::Kind::User)
        return false;
    PasswordFileLine& line = lines_[lineIndex];
    const QByteArrayView user = line.user();
    PasswordFileLine changed = readNew(user.toByteArray() + ':' + hash, line.end_);
    if (!isCleanUserLine(changed, user, hash)) {
        newTexts_.pop_back();
        return false;
    }
    // The same user at the same place: only what the lines before make of it
    // stays. Marks that wait for a pass are left to it.
    if (!marksStale_) {
        const Context context = contextOf(lineIndex, user);
        changed.duplicate = line.duplicate;
        changed.readDifferently = context.apacheStopped || context.shadowed;
    }
    line = changed;
    modified_ = true;
    return true;
}

void PasswordFile::removeLine(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= lines_.size())
        return;
    const PasswordFileLine removed = lines_.takeAt(lineIndex);
    // Only the lines after one that marked them change: the first line of a
    // user, an over-long line, a line without ':'.
    if (removed.kind == PasswordFileLine::Kind::User) {
        marksStale_ = marksStale_ || (!removed.duplicate && findUser(removed.user()) >= lineIndex);
    } else if (IsOverLongLine(removed) || !NameOfLineWithoutColon(removed).isEmpty()) {
        marksStale_ = true;
    }
    modified_ = true;
}

QByteArray PasswordFile::digestOf(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}
