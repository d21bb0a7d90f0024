#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The Alt key letter a caption marks with "&", lower-cased; a null QChar when
// it marks none ("&&" is a literal "&", a trailing "&" marks nothing).
QChar MnemonicLetter(const QString& caption);

// One finding for each letter that more than one of `captions` marks, naming
// the captions that share it; `where` names the menu or window.
QStringList DuplicateMnemonics(const QString& where, const QStringList& captions);
