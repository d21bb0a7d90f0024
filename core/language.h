#pragma once

#include <QString>
#include <QStringList>

// Translated texts. Every window asks for its captions by a key of the form
// window|control and passes the built-in German text as the default, so a
// missing language file or key always falls back to German.

// Empties `LangTexts` and fills it from the language file `File`: a bare file
// name is looked up in the program's "Language" folder only; a name with a
// folder part is taken as it stands. Returns the number of texts
// loaded; 0 when the file is missing (the built-in texts apply, as for ""
// and "Intern"). A file that cannot be read to its end leaves the texts read
// before.
int LoadLanguage(const QString& File);

// As LoadLanguage, from the bytes of a language file already in memory.
int LoadLanguageFromBytes(QByteArrayView Bytes);

// The translation of `Key` (any case); `Default` when there is none or it is
// empty; the empty string for the translation "$$". `Params` holds parameter
// values separated by NUL characters; the first replaces "$%s1$" in the
// translation, the second "$%s2$", and so on. A default is returned as it is.
QString GetText(const QString& Key, const QString& Default, const QString& Params = QString());

// The locale whose standard texts (Qt's own buttons and menus) go with the
// language in use: "de" for the built-in German texts, the loaded file's
// "Language|Locale" value (such as "fr", "pt_BR" or "zh_CN"), or empty when
// the file names none.
QString LanguageLocale();

// The display name of the language file `File` (resolved as by LoadLanguage):
// its "Language|Language" value as it stands; without one, the file name
// without its four-character extension, or "unknown language" when the path
// has no folder part or the name is too short. Empty when the file cannot be
// opened or read.
QString GetLanguageName(const QString& File);

// As GetLanguageName, from the bytes of the language file at `Path`;
// `Complete` tells whether they are the whole file.
QString LanguageNameFromBytes(QByteArrayView Bytes, bool Complete, const QString& Path);

// Splits `Text` at every `Separator` into `Parts` and returns their number:
// a text without the separator is one part, a text ending in it has an
// empty last part.
int SplitString(const QString& Text, QStringList& Parts, const QString& Separator);

// `Text` with every occurrence of `Find` replaced by `Replacement`, searching
// again from the start after each replacement.
QString ReplaceAll(const QString& Text, const QString& Find, const QString& Replacement);

// The part of `Path` after its last "/", "\" or ":"; empty when there is none.
QString GetFileName(const QString& Path);
