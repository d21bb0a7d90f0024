#pragma once

// GUIDs in the text form Windows writes: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <QString>

namespace GuidText {

// A new random GUID, 38 characters, hexadecimal digits in upper case.
QString create();

// True only for the 38-character form above (digits in either case), so the
// text is safe to use as one key name: no backslash, no line break, no space.
bool isWellFormed(const QString& text);

} // namespace GuidText
