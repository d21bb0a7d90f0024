#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `content`, whole or not at all: the bytes
// go to a temporary file beside it, which takes the file's place only once
// every byte has reached the disk. On failure the old file stays as it was,
// byte for byte, and the reason goes to standard error.
bool WriteWholeFile(const QString& path, const QByteArray& content);
