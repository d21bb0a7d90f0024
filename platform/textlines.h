#pragma once

#include <QByteArrayView>
#include <QStringView>

// Line helpers shared by the text files of the platform layer (settings files
// and registry store files), which split their bytes at LF.

// `line` without its line end: CR LF or LF. A lone CR stays part of the line.
QByteArrayView WithoutLineEnd(QByteArrayView line);

// `line` without its LF and any CR before the end, so that a lone CR at the
// end of a file's last line does not become part of the value.
QByteArrayView WithoutLineEndOrTrailingCr(QByteArrayView line);

// Names (sections, keys, registry keys) compare without regard to case.
bool SameName(QStringView a, QStringView b);

// True when `text` can be written as part of one line: no CR, LF or NUL.
bool IsSingleLine(QStringView text);
