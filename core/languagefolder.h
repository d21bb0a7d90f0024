#pragma once

#include <QString>
#include <QStringList>

// The names of the language files ("*.lng", extension in any case) in
// `Folder`, hidden files and anything but regular files left out, sorted
// by the user's collation without regard to case. Names that are not valid
// UTF-8 are listed with their bytes escaped (platform/filenamebytes.h), so
// they can be opened and stored. Empty when `Folder` is missing or
// is not a folder.
QStringList LanguageFileNames(const QString& Folder);

// What the menu shows for a language file: its display name (elided as by
// ElidedMenuText), or the file name without its extension when it has none
// (the file could not be read).
QString LanguageMenuCaption(const QString& FileName, const QString& DisplayName);

// A menu item wider than the screen cannot be used: texts longer than this
// many UTF-16 units are cut and end in "…".
inline constexpr qsizetype kMenuTextMaxLength = 40;

// `Text` when it has at most kMenuTextMaxLength units, otherwise its start
// followed by "…", kMenuTextMaxLength units in all (one less where the cut
// would split a character).
QString ElidedMenuText(const QString& Text);
