#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `content`, whole or not at all: the bytes
// go to a temporary file beside it, which takes the file's place only once
// every byte has reached the disk. On failure the old file stays as it was,
// byte for byte, and the reason goes to standard error.
//
// Where the folder cannot take a temporary file but the file itself is
// writable (an administrator opened just that file), the file is rewritten in
// place, keeping its owner, group and mode. The room for the new content is
// claimed before the first byte is overwritten, so a full disk still leaves
// the old content.
bool WriteWholeFile(const QString& path, const QByteArray& content);

// As WriteWholeFile, for a file that others read by its owner, group and mode
// (a web server's password file): the new file gets those of the file it
// replaces, or for a new file the mode 0666 less the umask, as open(2) makes
// it. Where this user may not hand the new file to that owner and group, an
// existing file they may write is rewritten in place, which keeps them.
// `error` receives the system's reason for a failure (ENOSPC, EFBIG, EACCES).
bool WriteWholeFileKeepingOwner(const QString& path, const QByteArray& content, int* error);
