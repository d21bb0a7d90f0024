/*
 * Keeps the translator that UseQtTranslations installs in a function-local static. Each call
 * removes and frees the previous one before loading the next, so an empty or untranslated locale
 * leaves Qt's texts in English.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& installedTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool LoadQtTranslations(QTranslator& translator, const QString& locale) {
    // QTranslator falls back from "pt_BR" to "pt" by itself.
    return !locale.isEmpty() &&
           translator.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool UseQtTranslations(const QString& locale) {
    std::unique_ptr<QTranslator>& installed = installedTranslator();
    if (installed) {
        // The translator is removed before it is destroyed, so the application never keeps a
        // pointer to a freed translator, even when the new locale then fails.
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // On a failed load, nothing stays installed and the unique_ptr frees the new translator.
    if (!LoadQtTranslations(*translator, locale))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
