#pragma once

#include <QByteArray>
#include <QString>

// What was pasted into the check dialog: a bare hash or a whole .htpasswd
// line "user:hash". White space around it (the line end a copy brings along)
// is dropped; like Apache, the hash ends at a further ":".
struct HtpasswdLine {
    enum class Kind {
        Empty,     // nothing but white space
        Malformed, // more than one line, a comment line, an empty user or hash,
                   // control characters, a hash with blanks or non-ASCII characters
        Hash,      // `hash` (and `user` for a whole line) hold the parts
    };
    Kind kind = Kind::Empty;
    QString user; // empty for a bare hash
    QByteArray hash;
    // A whole line that servers read otherwise than Apache, which reads the
    // user and hash above. Blanks before the user or after the hash (the line
    // end a copy brings along does not count): nginx and lighttpd refuse the
    // password. A further ":field" after the hash: lighttpd refuses it, nginx
    // ends the hash there too.
    bool blanksAtEdges = false;
    bool furtherField = false;
    bool readDifferently() const { return blanksAtEdges || furtherField; }
};

HtpasswdLine ParseHtpasswdLine(const QString& text);

// True when `hash` starts like a scheme the check knows ("$apr1$", "$2y$",
// "{SHA}", ...); a hash of such a start that the library rejects is
// malformed, any other "$...$" or "{...}" form is of an unknown method.
bool HasKnownHashPrefix(const QByteArray& hash);
