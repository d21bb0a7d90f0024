#pragma once

#include <QString>

class QTranslator;

// Qt's own texts (a text box's context menu, message-box buttons) in the
// language of the program's texts, from Qt's translation files (Debian:
// qt6-translations-l10n). `locale` is a name such as "de", "pt_BR" or
// "zh_CN"; empty, or without a translation file for it, Qt's texts stay
// English. Replaces what an earlier call installed. True when a translation
// is now in use.
bool UseQtTranslations(const QString& locale);

// Loads Qt's translation for `locale` into `translator` as UseQtTranslations
// does, without installing it; false when Qt has none for it.
bool LoadQtTranslations(QTranslator& translator, const QString& locale);
