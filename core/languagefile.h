#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

// Receives one entry of a language file: the key lower-cased, the value as it
// stands. Returning false stops the reading.
using LanguageEntrySink = std::function<bool(const QString& Key, const QString& Value)>;

// The bytes of the language file at `Path`, whole lines only. False when the
// file could not be opened or read to its end (it is not a regular file,
// access is refused, it is too large); the lines read up to that point are in
// `Bytes` all the same.
bool ReadLanguageBytes(const QString& Path, QByteArray* Bytes);

// The text of a language file: UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), otherwise the Windows code page named by the
// file's own "Charset" entry.
QString DecodeLanguageBytes(QByteArrayView Bytes);

// Hands every entry of `Text` to `Take`: lines end in CR LF, LF or CR; leading
// spaces are dropped; empty lines, comments (";", "#", "*", "'") and lines
// without "=" are skipped; the key is everything before the first "=".
void ForEachLanguageEntry(QStringView Text, const LanguageEntrySink& Take);

// The number at the start of `Text`: digits with an optional decimal point.
// 0 when `Text` does not start with a digit.
double LeadingNumber(QStringView Text);
