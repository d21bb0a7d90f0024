/*
 * Checks one language file against a reference file and returns its findings as lines of text,
 * empty when nothing is wrong. The key, placeholder, flag and locale checks read only the two
 * files. Then the file's language is loaded into the running program, and each window from
 * CheckedWindows is built in every program style. Each window is measured for texts that do not
 * fit, and, in the first style only, for repeated access keys. The application style is left at
 * the last of kProgramStyles.
 */
#include "languagecheck.h"

#include "checkedwindows.h"
#include "mnemonics.h"
#include "quoted.h"
#include "textfit.h"

#include "about/flagpicture.h"
#include "core/language.h"
#include "core/languagefile.h"
#include "core/programstate.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// The styles the program can start with (see VisualStyleName).
const QStringList kProgramStyles = {QStringLiteral("Windows"), QStringLiteral("Fusion")};

// A flag picture of any other size is reported by flagFindings.
const QSize kFlagSize(55, 11);

// The entries of a language file in file order, the first of a repeated key
// only; keys lower-cased as the program uses them.
struct Entries {
    QStringList keys;
    QHash<QString, QString> values;
    bool read = false;
};

// An unreadable file still yields an Entries object, with read false; a repeated key keeps its
// first value and appears once in keys.
Entries readEntries(const QString& path) {
    Entries entries;
    QByteArray bytes;
    entries.read = ReadLanguageBytes(path, &bytes);
    ForEachLanguageEntry(DecodeLanguageBytes(bytes),
                         [&entries](const QString& key, const QString& value) {
                             if (!entries.values.contains(key)) {
                                 entries.keys.append(key);
                                 entries.values.insert(key, value);
                             }
                             return true;
                         });
    return entries;
}

// The "$%s<n>$" placeholders in `text`, in order.
QStringList placeholders(const QString& text) {
    QStringList found;
    const QString start = QStringLiteral("$%s");
    // The search resumes one character past each start, so a match is never skipped. For "$%s1$ of
    // $%s12$" it finds "$%s1$" and "$%s12$"; "$%s$" (no digit) and a trailing "$%s1" (no closing
    // '$') are not counted.
    for (qsizetype at = text.indexOf(start); at >= 0; at = text.indexOf(start, at + 1)) {
        qsizetype end = at + start.size();
        while (end < text.size() && text[end].isDigit())
            ++end;
        if (end > at + start.size() && end < text.size() && text[end] == QLatin1Char('$'))
            found.append(text.mid(at, end - at + 1));
    }
    return found;
}

// Reports the reference keys the file lacks, the placeholders a translated text drops, and the
// file keys the reference does not know, in the reference's order and then the file's.
QStringList keyFindings(const Entries& file, const Entries& reference) {
    QStringList findings;
    for (const QString& key : reference.keys) {
        if (!file.values.contains(key)) {
            findings.append(QStringLiteral("missing key %1").arg(key));
            continue;
        }
        const QString& text = file.values[key];
        // An empty text or exactly "$$" counts as present but is not searched for placeholders.
        if (text.isEmpty() || text == QLatin1String("$$"))
            continue;
        for (const QString& placeholder : placeholders(reference.values[key]))
            if (!text.contains(placeholder))
                findings.append(QStringLiteral("%1: placeholder %2 lost").arg(key, placeholder));
    }
    for (const QString& key : file.keys)
        if (!reference.values.contains(key))
            findings.append(QStringLiteral("unknown key %1").arg(key));
    return findings;
}

QStringList flagFindings(const QString& languageFile, const Entries& file) {
    // The key is looked up lower-cased, as readEntries stores it; without a flag entry there is
    // nothing to check.
    const QString name = file.values.value(QStringLiteral("language|languageflag"));
    if (name.isEmpty())
        return {};
    // The flag's name is taken relative to the language file's folder.
    const QString path = QFileInfo(languageFile).dir().filePath(name);
    const QPixmap flag = LoadFlagPicture(path);
    if (flag.isNull())
        return {QStringLiteral("flag picture %1 is missing or unreadable").arg(path)};
    if (flag.size() != kFlagSize)
        return {QStringLiteral("flag picture %1 is %2 x %3 px, not 55 x 11")
                    .arg(path)
                    .arg(flag.width())
                    .arg(flag.height())};
    return {};
}

// The key whose text a control shows, to point the translator at the line;
// where several keys hold the same text, the one named after the control.
QString keyShowing(const QString& text, const QString& controlName) {
    QString found;
    // An empty text matches nothing. Among several keys with this text, one ending in '|' plus the
    // lower-cased control name returns at once; otherwise the last match in iteration order is
    // kept.
    for (auto it = LangTexts.cbegin(); it != LangTexts.cend() && !text.isEmpty(); ++it) {
        if (it.value() != text)
            continue;
        if (it.key().endsWith(QLatin1Char('|') + controlName.toLower()))
            return it.key();
        found = it.key();
    }
    return found;
}

bool isInMenu(const QWidget* control) {
    // Walks up the parents, so a menu bar or menu itself counts, as does anything inside one.
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w))
            return true;
    return false;
}

QString captionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    // A label counts only when it has a buddy, since only then does its access key move the focus.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() ? label->text() : QString();
    return QString();
}

QStringList fitFindings(const QString& style, const QString& windowName, const QWidget* window) {
    QStringList findings;
    // Every child widget outside the menus is measured. A finding names window.control, the key
    // that holds the text when one is found, the shown text, the style, and the problem
    // TextFitProblem describes.
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (isInMenu(control))
            continue;
        const QString problem = TextFitProblem(control);
        if (problem.isEmpty())
            continue;
        QString where = windowName + QLatin1Char('.') + control->objectName();
        // The key is looked up by the caption where there is one, otherwise by the shown text.
        const QString caption =
            captionOf(control).isEmpty() ? ShownText(control) : captionOf(control);
        const QString key = keyShowing(caption, control->objectName());
        if (!key.isEmpty())
            where += QStringLiteral(" (%1)").arg(key);
        findings.append(QStringLiteral("%1: %2 does not fit in style %3: %4")
                            .arg(where, Quoted(ShownText(control)), style, problem));
    }
    return findings;
}

// Qt's own texts follow "Language|Locale" (LanguageLocale). A value that is
// no locale name, names a language or territory Qt does not know, or one Qt
// has no translation for leaves them English without a word.
QStringList localeFindings(const Entries& file) {
    // Only the first failure is reported, in this order: the name's form, then its language,
    // script and territory codes against Qt, then whether a Qt translation loads. For example,
    // "pt_BR" gives language "pt" and territory "BR", "zh_Hans_CN" adds script "Hans", "es_419"
    // has a numeric territory, and "PT-br" fails the form.
    const QString locale = file.values.value(QStringLiteral("language|locale")).trimmed();
    if (locale.isEmpty())
        return {};
    static const QRegularExpression form(
        QStringLiteral("^([a-z]{2,3})(?:_([A-Z][a-z]{3}))?(?:_([A-Z]{2}|[0-9]{3}))?$"));
    const QRegularExpressionMatch parts = form.match(locale);
    const QString quoted = Quoted(locale);
    if (!parts.hasMatch())
        return {QStringLiteral("Language|Locale %1 is not a locale name such as fr, pt_BR or zh_CN")
                    .arg(quoted)};
    if (QLocale::codeToLanguage(parts.capturedView(1)) == QLocale::AnyLanguage)
        return {QStringLiteral("Language|Locale %1 names no language Qt knows").arg(quoted)};
    if (parts.hasCaptured(2) && QLocale::codeToScript(parts.capturedView(2)) == QLocale::AnyScript)
        return {QStringLiteral("Language|Locale %1 names no script Qt knows").arg(quoted)};
    if (parts.hasCaptured(3) &&
        QLocale::codeToTerritory(parts.capturedView(3)) == QLocale::AnyTerritory)
        return {QStringLiteral("Language|Locale %1 names no territory Qt knows").arg(quoted)};
    // This translator serves only the test and is dropped on return.
    QTranslator translator;
    if (!LoadQtTranslations(translator, locale))
        return {QStringLiteral("Language|Locale %1: Qt has no translation for it here "
                               "(Debian: qt6-translations-l10n)")
                    .arg(quoted)};
    return {};
}

// A font the system lacks is replaced by another, and texts measured in that
// one tell nothing about the named font: no fit can be confirmed. The
// windows' design font (Tahoma) is the exception: no Linux desktop has it,
// and every window, the built-in German texts included, shows the same
// substitute, which is what the fit check measures.
QStringList fontFindings() {
    const QString family = LanguageFontFamily();
    // Nothing is reported when the family is empty, equals the design font's family in any letter
    // case, or is installed; otherwise the finding names the family Qt shows instead.
    if (family.isEmpty() || family.compare(DesignFont().family(), Qt::CaseInsensitive) == 0 ||
        QFontDatabase::hasFamily(family))
        return {};
    return {QStringLiteral("font %1 (FontName) is not installed; its texts would show in %2, "
                           "so whether they fit is not known")
                .arg(Quoted(family), QFontInfo(QFont(family)).family())};
}

// Separators and actions without text take no access key and are left out.
QStringList captionsOfMenu(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions)
        if (!action->isSeparator() && !action->text().isEmpty())
            captions.append(action->text());
    return captions;
}

QStringList mnemonicFindings(const QString& windowName, const QWidget* window) {
    QStringList windowCaptions;
    // Keyed by object name, so a later menu with the same name replaces the earlier one's
    // captions.
    QMap<QString, QStringList> menus;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        windowCaptions += captionsOfMenu(bar->actions());
    // Menus without a name are Qt's own, such as the menu bar's overflow menu
    // that repeats the bar's items.
    for (const QMenu* menu : window->findChildren<QMenu*>())
        if (!menu->objectName().isEmpty())
            menus[menu->objectName()] = captionsOfMenu(menu->actions());
    // Captions of controls outside the menus join the menu bar's items in one set, since all of
    // them share the window's access keys; each named menu's items are checked as a set of their
    // own.
    for (const QWidget* control : window->findChildren<QWidget*>())
        if (!isInMenu(control) && !captionOf(control).isEmpty())
            windowCaptions.append(captionOf(control));

    QStringList findings = DuplicateMnemonics(windowName, windowCaptions);
    for (auto it = menus.cbegin(); it != menus.cend(); ++it)
        findings += DuplicateMnemonics(windowName + QLatin1Char('.') + it.key(), it.value());
    return findings;
}

} // namespace

QStringList CheckLanguageFile(const QString& file, const QString& referenceFile) {
    const Entries reference = readEntries(referenceFile);
    // An unreadable or empty reference stops the check with a single finding, before the file
    // itself is read.
    if (!reference.read || reference.keys.isEmpty())
        return {QStringLiteral("cannot read the reference file %1").arg(referenceFile)};
    const Entries entries = readEntries(file);
    if (!entries.read)
        return {QStringLiteral("cannot read the file")};

    QStringList findings = keyFindings(entries, reference);
    findings += flagFindings(file, entries);
    findings += localeFindings(entries);

    // Loaded only after the file-level checks, because fontFindings, keyShowing and the windows
    // built below read the loaded texts and font.
    LoadLanguage(QFileInfo(file).absoluteFilePath());
    findings += fontFindings();
    for (const QString& style : kProgramStyles) {
        // The style is set before each window is created, so every window is laid out and measured
        // in it.
        QApplication::setStyle(QStyleFactory::create(style));
        for (const CheckedWindow& checked : CheckedWindows()) {
            // Built anew for each style and destroyed at the end of the loop body.
            const std::unique_ptr<QWidget> window = checked.create();
            findings += fitFindings(style, checked.name, window.get());
            // Access keys do not depend on the style, so they are checked once, in the first one.
            if (style == kProgramStyles.first())
                findings += mnemonicFindings(checked.name, window.get());
        }
    }
    return findings;
}
