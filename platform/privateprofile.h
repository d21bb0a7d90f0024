#pragma once

// Private-profile ("INI") files with the semantics Windows programs expect.
//
// Sections and keys are compared without regard to case; white space around
// section names, keys and values is not part of them; a value in a matching
// pair of double or single quotes is read without them. Only the first section
// of a name is searched and the first key of a name wins. Files are UTF-8.
//
// A write replaces the key's line in place or adds it at the end of its
// section (a new section goes at the end of the file), keeps every other line
// byte for byte and keeps the file's line ends. The file is replaced
// atomically, so a failed write leaves it as it was; each write holds the
// file's lock (filelock.h) from reading to replacing.
//
// A UTF-8 byte-order mark is skipped on reading and kept on writing. A UTF-16
// file (a Windows export) is neither read nor written. Only regular files are
// read. Values keep bytes that are not UTF-8 (file names, filenamebytes.h).

#include <QString>

namespace PrivateProfile {

// The value of `key`, or `fallback` when it is missing, cut to `bufferSize` - 1
// bytes of UTF-8 as the Windows call cuts it.
QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& fallback, int bufferSize);

// False when the file cannot be written or the texts contain a line break or
// NUL (they would spill into lines of their own).
bool writeString(const QString& file, const QString& section, const QString& key,
                 const QString& value);

} // namespace PrivateProfile
