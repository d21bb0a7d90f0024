#pragma once

// A .htpasswd file as the servers read it, kept byte for byte: only the lines
// the user changed are written anew; every other line (its line end, a last
// line without one, comments, odd lines, non-UTF-8 bytes) goes back as it was.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct PasswordFileLine {
    enum class Kind {
        User,    // "user:hash"
        Comment, // '#' first
        Blank,   // nothing or white space only
        Other,   // no ':', a "user:realm:hash" digest line, an over-long line, control bytes
    };
    Kind kind = Kind::Other;
    QByteArray text;    // the line's exact bytes, without its line end
    QByteArray lineEnd; // "\n", "\r\n", or empty for a last line without one

    // Kind::User only:
    QByteArray user; // the bytes before the first ':'
    QByteArray hash; // the hash as Apache reads it
    // Blanks around the hash or a further ":field": Apache accepts the line,
    // nginx and lighttpd refuse it.
    bool readDifferently = false;
    // An earlier line has the same user: Apache uses the first, so this one
    // never takes effect.
    bool duplicate = false;
};

// Why a user name cannot go into a password file (Apache's rules).
enum class UserNameProblem { None, Empty, Colon, ControlCharacter, TooLong };
UserNameProblem CheckUserName(const QByteArray& user);

class PasswordFile {
public:
    enum class Error {
        None,
        Missing,       // no such file
        NotRegular,    // a folder, FIFO, device or socket: never opened
        NoRights,      // cannot be read (or, when saving, written)
        Binary,        // NUL bytes: not a password file
        TooLarge,      // over the size the program reads (README)
        ChangedOnDisk, // saving: the file is no longer what was read
        Locked,        // saving: another writer holds the file's lock
        NoRoom,        // saving: the disk is full or a size limit was hit
        Failed,        // anything else; the reason went to standard error
    };

    // The lines of `bytes`, split at LF (CR LF kept as the line end).
    static PasswordFile fromBytes(const QByteArray& bytes);
    // Reads the file at `path` into `file`; a FIFO or device is never opened.
    static Error read(const QString& path, PasswordFile* file);

    // The file as it would be written: untouched lines byte for byte.
    QByteArray toBytes() const;

    const QList<PasswordFileLine>& lines() const { return lines_; }
    int userCount() const;
    int otherLineCount() const; // lines that are not users (comments, blanks, odd lines)
    // The index of the first line of `user`, the one Apache uses; -1 if none.
    int findUser(const QByteArray& user) const;

    // Edits. A new user goes at the end with the file's line end (a last line
    // without one gets it first, so no two lines are glued together).
    void addUser(const QByteArray& user, const QByteArray& hash);
    void setHash(int lineIndex, const QByteArray& hash); // keeps the line's line end
    void removeLine(int lineIndex);
    bool isModified() const { return modified_; }

    // Writes the file whole (old or new, never a mix) under its lock,
    // keeping owner, group and mode; a symlink is written where it points.
    // Refuses with ChangedOnDisk when the file is not what was read.
    Error save(const QString& path);
    // A new file as `htpasswd -c` makes it (same mode under the same umask).
    static Error create(const QString& path, const PasswordFile& content);

    // Read, edit and write under the file's lock in one step, so two
    // concurrent updates never lose each other's users. `edit` returns false
    // to leave the file untouched. `mayCreate` makes a missing file.
    static Error update(const QString& path, bool mayCreate,
                        const std::function<bool(PasswordFile&)>& edit);

private:
    QList<PasswordFileLine> lines_;
    QByteArray readBytes_; // what was read, to tell a change on disk
    bool modified_ = false;
};
