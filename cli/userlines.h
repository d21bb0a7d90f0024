#pragma once

// How htpasswd reads the lines of a password file, on top of PasswordFile:
// a line is a user's when it holds a ':' and is no comment, whatever else it
// holds ("u:hash:extra" and a digest line "u:realm:hash" are user u's, and
// Apache would use them for u), so changing or deleting u reaches every one.

#include "core/passwordfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The user a line belongs to; empty for blanks, comments and lines without ':'.
QByteArrayView LineUser(const PasswordFileLine& line);

// The hash Apache reads from a user's line: after the first ':', up to the next.
QByteArrayView LineHash(const PasswordFileLine& line);

// htpasswd's test of a file: every line that is not blank or a comment (after
// leading white space) holds a ':'. The index of the first line that fails,
// -1 when all pass; only the lines before `endLine` are looked at.
int FirstInvalidLine(const PasswordFile& file, int endLine = -1);

// Every line of `user`, first to last.
QList<int> LinesOfUser(const PasswordFile& file, const QByteArray& user);
