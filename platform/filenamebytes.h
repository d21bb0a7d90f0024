#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes and need not be valid UTF-8. Qt turns every
// byte it cannot decode into U+FFFD, after which the file cannot be found
// again. These two keep such names: a byte that is not part of a valid UTF-8
// sequence becomes the lone surrogate U+DC80 + byte (the scheme Python calls
// "surrogateescape"), and back. Valid UTF-8 decodes exactly as
// QString::fromUtf8 decodes it, so ordinary names are unchanged.

QString DecodeFileNameBytes(QByteArrayView bytes);
QByteArray EncodeFileNameBytes(QStringView name);

// True when `name` holds an escaped byte, i.e. Qt's own file functions
// (QFile, QFileInfo, QDir) would not find it.
bool HasEscapedBytes(QStringView name);
