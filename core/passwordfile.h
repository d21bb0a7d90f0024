#pragma once

// A .htpasswd file as the servers read it, kept byte for byte: only the lines
// the user changed are written anew; every other line (its line end, a last
// line without one, comments, odd lines, non-UTF-8 bytes) goes back as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// One line of a PasswordFile. Its bytes belong to the file: a line is a view,
// valid while the file it came from lives (copies of a PasswordFile share
// their bytes, so a copy's lines stay valid too).
class PasswordFileLine {
public:
    enum class Kind : quint8 {
        User,    // "user:hash"
        Comment, // '#' first (after white space)
        Blank,   // nothing or white space only
        Other,   // no ':', an empty user, a "user:realm:hash" digest line, a line
                 // longer than Apache reads, control bytes in the user name
    };
    enum class End : quint8 { None, Lf, CrLf };

    Kind kind = Kind::Other;
    // Apache, nginx, lighttpd and htpasswd do not all read this user with this
    // hash: white space before the user or after the hash (nginx and lighttpd
    // refuse it, Apache accepts it), a further ":field" (lighttpd and
    // htpasswd -v refuse it, Apache and nginx drop the field), a CR inside the
    // line, a line before it longer than Apache reads (Apache stops there).
    bool readDifferently = false;
    // An earlier line has the same user (or is that user's name without a
    // ':'): Apache and nginx use the first, so this one never takes effect.
    bool duplicate = false;

    // The line's exact bytes, without its line end.
    QByteArrayView text() const { return {data_, qsizetype(size_)}; }
    // "\n", "\r\n", or empty for a last line without one.
    QByteArrayView lineEnd() const;
    // Kind::User only: the user as Apache reads it (white space before it
    // dropped) and the hash (up to a further ':', white space after it dropped).
    QByteArrayView user() const { return text().sliced(userStart_, userSize_); }
    QByteArrayView hash() const { return text().sliced(hashStart_, hashSize_); }

private:
    friend class PasswordFile;

    // This line alone: kind, user, hash and what the servers make of it
    // (readDifferently here covers only the line itself, not the lines
    // before). The line refers to `text`'s bytes, which must outlive it.
    static PasswordFileLine read(QByteArrayView text, End end);

    // A hundred thousand lines are read at once, so a line is a few offsets
    // into the file's bytes rather than byte arrays of its own. A user line
    // is at most 8190 bytes (longer ones are Other), so 16 bits suffice.
    const char* data_ = nullptr;
    quint32 size_ = 0;
    quint16 userStart_ = 0;
    quint16 userSize_ = 0;
    quint16 hashStart_ = 0;
    quint16 hashSize_ = 0;
    End end_ = End::None;
};

// Why a user name cannot go into a password file (Apache's rules, and what
// every server must read back as the same name).
enum class UserNameProblem {
    None,
    Empty,
    Colon,
    ControlCharacter, // a line break, tab or other control byte
    TooLong,          // over kMaxUserNameBytes, htpasswd's limit
    BadStart,         // white space or '#' first: read as another name or a comment
};
constexpr int kMaxUserNameBytes = 255;
UserNameProblem CheckUserName(const QByteArray& user);

class PasswordFile {
public:
    enum class Error {
        None,
        Missing,       // no such file
        NotRegular,    // a folder, FIFO, device or socket: never opened
        NoRights,      // cannot be read (or, when saving, written)
        Binary,        // NUL bytes: not a password file
        TooLarge,      // over kMaxFileBytes
        ChangedOnDisk, // saving: the file is no longer what was read
        Locked,        // saving: another writer holds the file's lock
        NoRoom,        // saving: the disk is full or a size limit was hit
        Failed,        // anything else; the reason went to standard error
    };
    // The largest file read: far above any real password file (a million
    // users is about 70 MB), and it keeps a mistaken pick of a huge file from
    // filling the memory.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // The lines of `bytes`, split at LF (CR LF kept as the line end).
    static PasswordFile fromBytes(const QByteArray& bytes);
    // Reads the file at `path` into `file`; a FIFO or device is never opened.
    // `file` is left as it was on any error.
    static Error read(const QString& path, PasswordFile* file);

    // The file as it would be written: untouched lines byte for byte.
    QByteArray toBytes() const;

    // Brings the marks (duplicate, readDifferently) up to date first (a pass
    // over the whole file), so it is not for two threads at once.
    const QList<PasswordFileLine>& lines() const;
    // The lines with their marks as they happen to be: for a caller that
    // needs only each line's kind, text, user and hash, and not the pass.
    const QList<PasswordFileLine>& unmarkedLines() const { return lines_; }
    int userCount() const;      // lines of Kind::User, duplicates included
    int otherLineCount() const; // lines that are not users (comments, blanks, odd lines)
    // The index of the first line of `user`, the one Apache uses; -1 if none.
    int findUser(QByteArrayView user) const;

    // Edits. A new user goes at the end with the file's line end (a last line
    // without one gets it first, so no two lines are glued together). The
    // caller has checked the name (CheckUserName). Both refuse (false, nothing
    // changed) a user or hash that would not read back as itself: a bad user
    // name, a ':' or control byte in the hash, a line longer than Apache reads.
    bool addUser(const QByteArray& user, const QByteArray& hash);
    // Writes the line anew as "user:hash", keeping its line end (white space
    // around it or a further field is dropped). Only for Kind::User lines.
    bool setHash(int lineIndex, const QByteArray& hash);
    void removeLine(int lineIndex);
    bool isModified() const { return modified_; }

    // Writes the file whole (old or new, never a mix) under its lock,
    // keeping owner, group and mode; a symlink is written where it points.
    // Refuses with ChangedOnDisk when the file is not what was read (by
    // read(), or the bytes given to fromBytes()). On success what was written
    // counts as read, and the file as unmodified. An unmodified file is not
    // written at all.
    // A process that writes should ignore SIGXFSZ, so that a file size limit
    // ends in NoRoom rather than ending the process.
    Error save(const QString& path);
    // A new file as `htpasswd -c` makes it (mode 0666 less the umask); an
    // existing file is replaced, keeping its owner, group and mode. To save
    // the file again later, read it anew.
    static Error create(const QString& path, const PasswordFile& content);

    // Read, edit and write under the file's lock in one step, so two
    // concurrent updates never lose each other's users. `edit` returns false
    // to leave the file untouched. `mayCreate` makes a missing file (edited
    // from empty).
    static Error update(const QString& path, bool mayCreate,
                        const std::function<bool(PasswordFile&)>& edit);

private:
    // What a save compares the file on disk with: what was read (or saved
    // last), kept as a digest, since the bytes saved last are not kept.
    static QByteArray digestOf(QByteArrayView bytes);
    // fromBytes without the digest, for an update that never compares.
    static PasswordFile parsed(const QByteArray& bytes);

    struct Context {
        bool apacheStopped = false; // an over-long line before
        bool shadowed = false;      // a line without ':' of that name before
    };
    Context contextOf(qsizetype index, QByteArrayView user) const;
    void markDuplicatesAndStops() const;
    PasswordFileLine::End fileLineEnd() const;
    // A line of new bytes (an added user, a changed hash), kept with the file.
    PasswordFileLine readNew(QByteArray text, PasswordFileLine::End end);

    // The bytes read, never changed: the lines that were read point into them.
    QByteArray bytes_;
    // The bytes of the lines written anew since, each its own array, so their
    // addresses stay put however many follow.
    std::vector<QByteArray> newTexts_;
    mutable QList<PasswordFileLine> lines_;
    mutable bool marksStale_ = false; // duplicate and readDifferently need a new pass
    // Each line's readDifferently is its own reading alone, as read, with
    // nothing from the lines before: true from reading to the first pass.
    mutable bool ownReadingsOnly_ = false;
    QByteArray readDigest_; // of what was read, to tell a change on disk
    bool modified_ = false;
};
