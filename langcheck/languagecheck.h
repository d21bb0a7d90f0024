#pragma once

#include <QString>
#include <QStringList>

// Checks a language file the way a translator needs it checked, with the
// windows of this build: every finding as one line of text, none when the
// file is fine.
// - keys of `referenceFile` (the shipped English.lng) missing from the file,
//   and keys the reference does not know;
// - "$%s1$" placeholders of a reference text that the translation lost;
// - the flag picture it names, beside it: present and 55 x 11 pixels;
// - "Language|Locale": a locale name Qt knows and has a translation for;
// - "FontName": a font this system has (the design font Tahoma excepted);
// - texts that do not fit their controls in any of the program's styles
//   (see TextFitProblem), in every window of CheckedWindows(), laid out right
//   to left when the locale's Qt translation says so, as in the program;
// - a mnemonic letter used twice in one menu or in one window (its menu bar
//   included).
// A long text is quoted cut (Quoted). Loads the file as the program's
// language (LangTexts) and leaves it loaded. Needs a QApplication; the
// windows write nothing outside AppPath.
QStringList CheckLanguageFile(const QString& file, const QString& referenceFile);
