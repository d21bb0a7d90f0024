#pragma once

#include <QByteArray>
#include <QString>

// What became of the input on its way to a hash, worth telling the user.
struct InputNotes {
    bool cutAtNul = false;       // a NUL character: only the bytes before it count
    bool passwordCut = false;    // bytes beyond what the method reads were left out
    bool characterSplit = false; // ... and the cut fell inside a UTF-8 character
    bool saltReplaced = false;   // a typed salt character was drawn at random instead
    int passwordLimit = 0;       // not hashed: the method takes at most this many bytes
};

// `significantBytes` as pwforge_significant_bytes gives it (0: all count);
// `typedSalt` is empty for methods that take no salt from the user. The hash
// library reads a password up to its first NUL, like every C crypt does.
InputNotes NotesFor(const QByteArray& password, int significantBytes, const QString& typedSalt);
