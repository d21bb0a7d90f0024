/*
 * Drives the main window through its language menu with QtTest and checks what the language code
 * produces. It covers the order and ticks of menu items built from the Language folder, captions
 * and fonts taken from a language file or from the built-in German texts, Qt's own translated
 * texts, and the stored choice. Each slot writes files into a temporary program folder, then calls
 * open() to load the stored language and build a fresh frmMain, and reads controls back by object
 * name. init() empties that folder and the ini file before every slot, and cleanup() destroys the
 * window, so no slot sees what another left. The shared globals Settings, LangFiles and LangTexts
 * are read directly to check what loading left behind.
 */
#include "core/language.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Every key the program asks for.
const QStringList kAllKeys = {"FontName",
                              "FontSize",
                              "Charset",
                              "Language|Language",
                              "Language|Locale",
                              "Language|Author",
                              "Language|AuthorWWW",
                              "Language|AuthorEMail",
                              "Language|LanguageFlag",
                              "Main|mnuFile",
                              "Main|mnuFileExit",
                              "Main|mnuFileOpen",
                              "Main|mnuFileNew",
                              "Main|mnuExtras",
                              "Main|mnuExtrasSettings",
                              "Main|mnuExtrasLanguage",
                              "Main|mnuHelp",
                              "Main|mnuHelpInfo",
                              "Main|lblPassword",
                              "Main|lblSalt",
                              "Main|lblEncrypted",
                              "Main|chkHidePwd",
                              "Main|cmdEncrypt",
                              "Main|cmdExit",
                              "Main|mnuExtrasMethod",
                              "Main|mnuMethodDES",
                              "Main|mnuMethodAPR1",
                              "Main|mnuMethodBcrypt",
                              "Main|mnuMethodSHA256",
                              "Main|mnuMethodSHA512",
                              "Main|mnuMethodYescrypt",
                              "Main|mnuExtrasCheck",
                              "Main|ttSaltRandom",
                              "Main|noteDesLength",
                              "Main|noteDesSplit",
                              "Main|noteBcryptLength",
                              "Main|noteSaltReplaced",
                              "Main|noteBcryptSplit",
                              "Main|noteTooLong",
                              "Main|noteNul",
                              "Main|msgTooCostly",
                              "Check|Title",
                              "Check|lblHash",
                              "Check|lblPassword",
                              "Check|cmdCheck",
                              "Check|cmdClose",
                              "Check|msgMatch",
                              "Check|msgNoMatch",
                              "Check|msgMethod",
                              "Check|msgUser",
                              "Check|msgWeak",
                              "Check|msgMalformed",
                              "Check|msgUnknown",
                              "Check|msgEmpty",
                              "Check|msgChecking",
                              "Check|msgTooCostly",
                              "Check|msgTooLong",
                              "Check|msgNul",
                              "Check|msgReadDifferently",
                              "Check|msgFurtherField",
                              "Cost|seconds",
                              "Cost|minutes",
                              "Cost|hours",
                              "Cost|days",
                              "Cost|years",
                              "Cost|memory",
                              "Cost|limits",
                              "Main|mnuExtrasGenerate",
                              "Main|mnuMethodWork",
                              "Main|ttNotReadBy",
                              "Main|meterNote",
                              "Main|meterScore0",
                              "Main|meterScore1",
                              "Main|meterScore2",
                              "Main|meterScore3",
                              "Main|meterScore4",
                              "Main|meterCommon",
                              "Main|meterUnderSecond",
                              "Main|meterSeconds",
                              "Main|meterMinutes",
                              "Main|meterHours",
                              "Main|meterDays",
                              "Main|meterYears",
                              "Main|meterCenturies",
                              "Main|meterWork",
                              "Main|meterAttack",
                              "Main|meterCapped",
                              "Generate|Title",
                              "Generate|optPassphrase",
                              "Generate|optRandom",
                              "Generate|lblWords",
                              "Generate|lblLength",
                              "Generate|cmdGenerate",
                              "Generate|msgNoRandom",
                              "Work|Title",
                              "Work|lblIntro",
                              "Work|lblBcrypt",
                              "Work|lblYescrypt",
                              "Work|lblShaRounds",
                              "Work|msgMeasuring",
                              "Settings|Title",
                              "Settings|fraProgSet",
                              "Settings|chkStyleXP",
                              "Settings|fraIEInt",
                              "Settings|chkIEIntActive",
                              "Settings|optUserAct",
                              "Settings|optUserAll",
                              "Settings|chkIEIntButton",
                              "Settings|chkIEIntMenu",
                              "Settings|msgAllUsersNeedsAdmin",
                              "Settings|msgEntryNotWritten",
                              "Public|cmdOk",
                              "Public|cmdCancel",
                              "Public|lblWebsite",
                              "Public|lblEMail",
                              "Info|TitleAbout",
                              "Info|Description",
                              "Info|lblVersion",
                              "Info|lblRights",
                              "Info|fraLanguage",
                              "Info|lblAuthor",
                              "Info|ttVisitAuthor",
                              "Info|ttMailAuthor",
                              "Info|ttVisitTranslator",
                              "Info|ttMailTranslator",
                              "Info|msgNoStdMailText",
                              "Info|msgNoStdMailTitle",
                              "Info|msgNoStdBrowserText",
                              "Info|msgNoStdBrowserTitle",
                              "File|Title",
                              "File|lblFilter",
                              "File|colUser",
                              "File|colMethod",
                              "File|colWorkFactor",
                              "File|colNotes",
                              "File|methodUnknown",
                              "File|noteDuplicate",
                              "File|noteWeakMethod",
                              "File|noteUnknownMethod",
                              "File|noteLowWorkFactor",
                              "File|noteReadDifferently",
                              "File|ttDuplicate",
                              "File|ttReadDifferently",
                              "File|lblWeakCount",
                              "File|lblOtherLines",
                              "File|cmdAdd",
                              "File|cmdSetPassword",
                              "File|cmdDelete",
                              "File|cmdCheck",
                              "File|cmdCopy",
                              "File|cmdSave",
                              "File|cmdClose",
                              "File|cmdDiscard",
                              "File|cmdReload",
                              "File|TitleAdd",
                              "File|TitleSetPassword",
                              "File|lblUser",
                              "File|lblPassword",
                              "File|lblRepeat",
                              "File|lblMethod",
                              "File|lblWorkFactor",
                              "File|lblHashing",
                              "File|dlgOpen",
                              "File|dlgNew",
                              "File|errMissing",
                              "File|errNotRegular",
                              "File|errNoRightsRead",
                              "File|errNoRightsWrite",
                              "File|errBinary",
                              "File|errTooLarge",
                              "File|msgChanged",
                              "File|errLocked",
                              "File|errNoRoom",
                              "File|errSaveFailed",
                              "File|errReadFailed",
                              "File|errNameEmpty",
                              "File|errNameColon",
                              "File|errNameControl",
                              "File|errNameTooLong",
                              "File|errNameBadStart",
                              "File|errNameExists",
                              "File|errPasswordEmpty",
                              "File|errPasswordsDiffer",
                              "File|errPasswordTooLong",
                              "File|errTooCostly",
                              "File|errHashFailed",
                              "File|errLineRefused",
                              "File|msgUnsavedEdits",
                              "File|msgMoreEdits",
                              "File|msgReloadQuestion",
                              "File|msgUnsaved",
                              "File|msgDeleteOne",
                              "File|msgDeleteMany",
                              "File|editAdded",
                              "File|editPassword",
                              "File|editDeleted"};

// The main window's captions in table order: menus and items first, then the
// controls of the window.
const QStringList kGermanCaptions = {"&Datei",
                                     "B&eenden",
                                     "E&xtras",
                                     "&Einstellungen...",
                                     "Sprache / &Language",
                                     "&?",
                                     "&Info...",
                                     "Passwort (Klartext):",
                                     "Salt-Wert (optional)",
                                     "Passwort (verschlüsselt):",
                                     "Passwort verbergen",
                                     "Verschlüsseln",
                                     "Beenden"};

} // namespace

// One test object lives for the whole run, so programDir is a single temporary folder shared by
// all slots; init() resets its contents before each slot.
class LanguageMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir;
    // Replaced by each open() and reset in cleanup(), so every slot works on a window built after
    // its own language was loaded.
    std::unique_ptr<frmMain> window;

    // The folder the language menu is built from; init() recreates it empty, and noLanguageFolder
    // deletes it or puts a file in its place.
    QString languageFolder() const { return programDir.filePath(QStringLiteral("Language")); }

    // Names are relative to the language folder, so a test passes just the file name, e.g.
    // "b.lng".
    void addLanguage(const QString& name, const QByteArray& content) {
        writeFile(languageFolder() + QLatin1Char('/') + name, content);
    }

    // Starts the window as start-up does: the stored language is loaded first.
    void open(const QString& storedLanguage) {
        // Resetting to a default record drops the language and any other setting an earlier slot
        // chose, so only `storedLanguage` decides what loads.
        Settings = SettingsRecord{};
        Settings.Language = storedLanguage;
        LoadLanguage(Settings.Language);
        // The window is built only after LoadLanguage, because the tests read its captions right
        // after open() with no further step; make_unique also destroys any earlier window.
        window = std::make_unique<frmMain>();
    }

    // Looks the control up by the object name the language keys use, e.g. "lblSalt" for
    // "Main|lblSalt".
    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }

    // Item indexes here match LangFiles indexes: item 0 is the built-in entry, and
    // menuOrderAndTicks checks that LangFiles[4] is c.LNG while item 4 reads "c".
    QList<QAction*> languageItems() { return control<QMenu>("mnuExtrasLanguage")->actions(); }

    QStringList itemCaptions() {
        QStringList captions;
        for (const QAction* item : languageItems())
            captions << item->text();
        return captions;
    }

    // Returns the indexes of checked items: an empty list when none is ticked, as for the
    // ".hidden.lng" row, and more than one index if several are ticked at once.
    QList<int> tickedItems() {
        QList<int> ticked;
        const QList<QAction*> items = languageItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->isChecked())
                ticked << i;
        }
        return ticked;
    }

    // The order matches kGermanCaptions, so index 4 is the language menu title and index 11 is
    // cmdEncrypt; captionsFromFile and shippedEnglish rely on both positions.
    QStringList captions() {
        return {control<QMenu>("mnuFile")->title(),
                control<QAction>("mnuFileExit")->text(),
                control<QMenu>("mnuExtras")->title(),
                control<QAction>("mnuExtrasSettings")->text(),
                control<QMenu>("mnuExtrasLanguage")->title(),
                control<QMenu>("mnuHelp")->title(),
                control<QAction>("mnuHelpInfo")->text(),
                control<QLabel>("lblPassword")->text(),
                control<QLabel>("lblSalt")->text(),
                control<QLabel>("lblEncrypted")->text(),
                control<QAbstractButton>("chkHidePwd")->text(),
                control<QAbstractButton>("cmdEncrypt")->text(),
                control<QAbstractButton>("cmdExit")->text()};
    }

    // Every control of the client area shows `family` at `size` points.
    void checkFonts(const QString& family, double size) {
        // The text boxes have no caption keys but must still take the language font, so they are
        // listed with the labels and buttons.
        for (const char* name : {"lblPassword", "txtPassword", "lblSalt", "txtSalt", "chkHidePwd",
                                 "lblEncrypted", "txtEncrypted", "cmdEncrypt", "cmdExit"}) {
            const QFont font = control<QWidget>(name)->font();
            // The control's name is the failure message, so a failing run says which control kept
            // the wrong font.
            QVERIFY2(font.family() == family, name);
            QVERIFY2(font.pointSizeF() == size, name);
        }
        // Family and size change, but the bold weight of txtEncrypted must survive, and cmdEncrypt
        // must not turn bold.
        QVERIFY(control<QWidget>("txtEncrypted")->font().bold());
        QVERIFY(!control<QWidget>("cmdEncrypt")->font().bold());
    }

private slots:
    // Runs before every slot. The trailing slash lets the program join AppPath and "Language"
    // directly.
    void init() {
        AppPath = programDir.path() + QLatin1Char('/');
        IniFile = programDir.filePath(QStringLiteral("pwforge.ini"));
        // Without removing the ini file, a language chosen in an earlier slot would still be
        // stored on disk.
        QFile::remove(IniFile);
        // noLanguageFolder can leave a plain file at the folder's path, which removeRecursively
        // would not delete; this call removes that file first.
        QFile::remove(languageFolder());
        QDir(languageFolder()).removeRecursively();
        // Every slot starts with an empty, existing language folder.
        QVERIFY(QDir().mkpath(languageFolder()));
    }
    void cleanup() { window.reset(); }

    // Each row gives the stored language name and the menu indexes expected to be ticked. "b.lng"
    // ticks 3 because Under, Alpha and Beta follow the built-in entry; "B.LNG" differs only in
    // case and ticks the built-in entry; ".hidden.lng" exists but is not listed, so nothing is
    // ticked.
    void menuOrderAndTicks_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("ticked");
        QTest::newRow("nothing stored") << "" << QList<int>{0};
        QTest::newRow("Intern") << "Intern" << QList<int>{0};
        QTest::newRow("listed file") << "b.lng" << QList<int>{3};
        QTest::newRow("upper-case extension") << "c.LNG" << QList<int>{4};
        QTest::newRow("stored file is gone") << "gone.lng" << QList<int>{0};
        QTest::newRow("other case of a listed name") << "B.LNG" << QList<int>{0};
        QTest::newRow("existing file not listed") << ".hidden.lng" << QList<int>{};
    }
    void menuOrderAndTicks() {
        QFETCH(QString, stored);
        QFETCH(QList<int>, ticked);
        // The files are written out of order, so the menu order has to come from sorting. c.LNG
        // has no Language|Language key, and _x.lng starts with an underscore.
        addLanguage("b.lng", "Language|Language=Beta\r\n");
        addLanguage("A.lng", "Language|Language=Alpha\r\n");
        addLanguage("c.LNG", "Main|cmdEncrypt=x\r\n");
        addLanguage("_x.lng", "Language|Language=Under\r\n");
        // Neither the hidden file, the .txt file nor the folder named folder.lng below may appear
        // in the menu.
        addLanguage(".hidden.lng", "Language|Language=Hidden\r\n");
        addLanguage("notes.txt", "Language|Language=Notes\r\n");
        QVERIFY(QDir().mkpath(languageFolder() + QStringLiteral("/folder.lng")));
        // Too large to be read: the menu shows its file name.
        QFile huge(languageFolder() + QStringLiteral("/huge.lng"));
        // The && stops before resize if open fails. The 40 MiB size needs no content, only a
        // length.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(40 * 1024 * 1024));
        huge.close();

        open(stored);
        // Items follow the file names, not the display names: "_x.lng" sorts before "A.lng", so
        // "Under" precedes "Alpha". Files without a readable Language|Language, c.LNG and
        // huge.lng, show their base name.
        QCOMPARE(itemCaptions(),
                 QStringList({"Deutsch (intern)", "Under", "Alpha", "Beta", "c", "huge"}));
        QCOMPARE(tickedItems(), ticked);
        // Six entries: the built-in one plus _x, A, b, c and huge.
        QCOMPARE(LangFiles.size(), 6);
        // The built-in entry carries no file name.
        QCOMPARE(LangFiles[0].FileName, QString());
        QCOMPARE(LangFiles[4].FileName, QStringLiteral("c.LNG"));
        QCOMPARE(LangFiles[4].DisplayName, QStringLiteral("c"));
        // huge.lng could not be read, so its DisplayName stays empty even though the menu shows
        // "huge"; c.LNG was read and gets "c" as DisplayName.
        QCOMPARE(LangFiles[5].DisplayName, QString());
    }

    // The user's collation, not the code points: "Ägäisch" among the A's, case
    // ignored, names equal but for case in a fixed order.
    void menuFollowsCollation() {
        // The default locale is saved, so the German collation set below can be undone.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* name : {"Zulu.lng", "ägäisch.lng", "Bengali.lng", "albanisch.lng",
                                 "Ägäisch.lng", "Österreichisch.lng", "ozeanisch.lng"})
            addLanguage(QString::fromUtf8(name), "Main|cmdExit=x\r\n");
        open(QString());
        // Restored right after the menu is built and before QCOMPARE, because a failing compare
        // leaves the slot at once and would otherwise leave German as the default for later slots.
        QLocale::setDefault(before);
        // Worked case: "Österreichisch" comes before "ozeanisch" because Ö sorts with o and "s" is
        // less than "z", while a code-point order would put every umlaut after "Z".
        QCOMPARE(itemCaptions(), QStringList({"Deutsch (intern)", "Ägäisch", "ägäisch", "albanisch",
                                              "Bengali", "Österreichisch", "ozeanisch", "Zulu"}));
    }

    // A very long display name is elided, so the menu fits on the screen.
    void longNamesAreElided() {
        // A display name of 300 W characters, far wider than a menu item should be.
        addLanguage("long.lng", "Language|Language=" + QByteArray(300, 'W') + "\r\n");
        open(QString());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Index 1 is the only file; index 0 is the built-in entry.
        const QString caption = itemCaptions().at(1);
        // 39 W's plus one ellipsis character, 40 characters in all.
        QCOMPARE(caption, QString(39, QLatin1Char('W')) + QChar(0x2026));
        auto* menu = control<QMenu>("mnuExtrasLanguage");
        // The width of the elided menu stays below 600 pixels.
        QVERIFY(menu->sizeHint().width() < 600);
        // choosing it still loads that file
        languageItems().at(1)->trigger();
        // Settings stores the file name, not the shortened caption, so eliding does not affect
        // which file is loaded.
        QCOMPARE(Settings.Language, QStringLiteral("long.lng"));
    }

    // Qt's own texts follow the language: German for the built-in texts, the
    // locale a language file names, English for a file that names none.
    void qtTextsFollowTheLanguage() {
        // This is a precondition, not behaviour under test: without Qt's German translation
        // installed, the German expectations below cannot hold, and the message names the package
        // to install.
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_de.qm")),
                 "qt6-translations-l10n is missing");
        addLanguage("English.lng", "Language|Language=English\r\n");
        addLanguage("francais.lng", "Language|Language=Français\r\nLanguage|Locale=fr\r\n");
        // The blanks around pt_BR must be ignored, since choosing this file later expects
        // Portuguese "Cancelar".
        addLanguage("brasil.lng", "Language|Language=Português\r\nLanguage|Locale= pt_BR \r\n");
        // An unknown locale name; choosing this file later expects English "Cancel".
        addLanguage("nowhere.lng", "Language|Language=Nowhere\r\nLanguage|Locale=xx_YY\r\n");
        open(QString());
        auto copyText = [this] {
            // createStandardContextMenu hands a new menu to the caller, so the unique_ptr deletes
            // it after each call.
            const std::unique_ptr<QMenu> menu(
                control<QLineEdit>("txtPassword")->createStandardContextMenu());
            // The Copy item comes after Undo, Redo and a separator.
            const QList<QAction*> items = menu->actions();
            // Dropping everything after the tab removes the shortcut text. With fewer than five
            // items a marker string is returned, so the compare fails with a message instead of
            // indexing past the list.
            return items.size() > 4 ? items[4]->text().section(QLatin1Char('\t'), 0, 0)
                                    : QStringLiteral("<no copy item>");
        };
        // Asks the installed translators for Qt's "Cancel" in the QPlatformTheme context, the text
        // Qt's dialogs use.
        auto cancelText = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        // With the built-in texts, Qt's own strings are German.
        QCOMPARE(copyText(), QStringLiteral("&Kopieren"));
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));

        // The menu order, which also lists the index of each file's item: case-insensitive sorting
        // puts "English.lng" between "brasil.lng" and "francais.lng", after the built-in entry.
        const QStringList files = {QString(), "brasil.lng", "English.lng", "francais.lng",
                                   "nowhere.lng"};
        // Triggers the item for `file` and checks that it became the stored language.
        auto choose = [&](const char* file) {
            const QList<QAction*> items = languageItems();
            items.at(files.indexOf(QLatin1String(file)))->trigger();
            QCOMPARE(Settings.Language, QLatin1String(file));
        };
        choose("francais.lng");
        QCOMPARE(cancelText(), QStringLiteral("Annuler"));
        // The French copy text is not pinned to one spelling; it only has to be neither the
        // English nor the German text.
        const QString french = copyText();
        QVERIFY2(french != QLatin1String("&Copy") && french != QLatin1String("&Kopieren"),
                 qPrintable(french));
        choose("brasil.lng");
        QCOMPARE(cancelText(), QStringLiteral("Cancelar"));
        choose("English.lng");
        QCOMPARE(copyText(), QStringLiteral("&Copy"));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        // An unknown locale falls back to English for Qt's texts, not to the German of the
        // previous choice or of the built-in texts.
        choose("nowhere.lng");
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        // Back to the built-in entry: Qt's texts return to German.
        languageItems().at(0)->trigger();
        QCOMPARE(copyText(), QStringLiteral("&Kopieren"));
    }

    // Two rows: the Language folder is missing, or a plain file stands at its path.
    void noLanguageFolder_data() {
        QTest::addColumn<bool>("folderIsFile");
        QTest::newRow("missing") << false;
        QTest::newRow("a file") << true;
    }
    void noLanguageFolder() {
        QFETCH(bool, folderIsFile);
        QVERIFY(QDir(languageFolder()).removeRecursively());
        if (folderIsFile)
            writeFile(languageFolder(), "Language|Language=File\r\n");
        // English.lng cannot be found, so the built-in texts load and the built-in entry is
        // ticked.
        open(QStringLiteral("English.lng"));
        QCOMPARE(itemCaptions(), QStringList{"Deutsch (intern)"});
        QCOMPARE(tickedItems(), QList<int>{0});
        QCOMPARE(captions(), kGermanCaptions);
    }

    void builtInCaptionsAndFonts() {
        open(QString());
        QCOMPARE(captions(), kGermanCaptions);
        // The built-in texts come with Tahoma at 8 points for the client controls.
        checkFonts(QStringLiteral("Tahoma"), 8);
        QCOMPARE(window->windowTitle(), QStringLiteral("Pwforge"));
    }

    // Columns: the bytes of x.lng, the expected cmdEncrypt caption, and the expected language menu
    // title.
    void captionsFromFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expectedEncrypt");
        QTest::addColumn<QString>("expectedLanguageMenu");
        const QString russian = QString::fromUtf8("Зашифровать");
        // Bare "\n" line ends, so LF-only files must work too. The file's menu text is shown with
        // " / &Language" appended.
        QTest::newRow("UTF-8") << "Main|cmdEncrypt=" + russian.toUtf8() +
                                      "\nMain|mnuExtrasLanguage=Язык\n"
                               << russian << QString::fromUtf8("Язык / &Language");
        // The same texts as the UTF-8 row, given as single bytes together with a Charset key; both
        // rows expect the same captions.
        QTest::newRow("windows-1251")
            << QByteArray("Charset=204\r\nMain|cmdEncrypt=\xC7\xE0\xF8\xE8\xF4\xF0\xEE\xE2\xE0\xF2"
                          "\xFC\r\nMain|mnuExtrasLanguage=\xDF\xE7\xFB\xEA\r\n")
            << russian << QString::fromUtf8("Язык / &Language");
        // "$$" as the menu text leaves only "&Language".
        QTest::newRow("empty language text")
            << QByteArray("Main|cmdEncrypt=Go\r\nMain|mnuExtrasLanguage=$$\r\n") << "Go"
            << "&Language";
        // Empty values count as missing keys, so the German captions stay.
        QTest::newRow("empty values keep German")
            << QByteArray("Main|cmdEncrypt=\r\nMain|mnuExtrasLanguage=\r\n") << "Verschlüsseln"
            << "Sprache / &Language";
    }
    void captionsFromFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expectedEncrypt);
        QFETCH(QString, expectedLanguageMenu);
        addLanguage("x.lng", content);
        open(QStringLiteral("x.lng"));
        QStringList expected = kGermanCaptions;
        // Only positions 4 and 11 come from the file; all other captions stay German.
        expected[4] = expectedLanguageMenu;
        expected[11] = expectedEncrypt;
        QCOMPARE(captions(), expected);
        // x.lng is the only file, so it is item 1.
        QCOMPARE(tickedItems(), QList<int>{1});
    }

    void choosingLanguagesSwitchesAtOnce() {
        // Big.lng sets a font family, a size and two captions; Small.lng sets only a size and one
        // caption.
        addLanguage("Big.lng", "Language|Language=Big\r\nFontName=DejaVu Serif\r\nFontSize=14\r\n"
                               "Main|lblSalt=Salt:\r\nMain|mnuFile=&File\r\n");
        addLanguage("Small.lng", "Language|Language=Small\r\nFontSize=7\r\nMain|lblSalt=S\r\n");
        open(QString());
        QList<QAction*> items = languageItems();
        // Built-in, Big and Small, in that order.
        QCOMPARE(items.size(), 3);

        items[1]->trigger();
        QCOMPARE(tickedItems(), QList<int>{1});
        QCOMPARE(Settings.Language, QStringLiteral("Big.lng"));
        // The choice is written to the ini file at once; the "?" default would show up if the
        // entry were missing.
        QCOMPARE(ReadIni(IniFile, "Settings", "Language", "?"), QStringLiteral("Big.lng"));
        QCOMPARE(control<QLabel>("lblSalt")->text(), QStringLiteral("Salt:"));
        QCOMPARE(control<QMenu>("mnuFile")->title(), QStringLiteral("&File"));
        // A key absent from the file keeps its German text.
        QCOMPARE(control<QAbstractButton>("cmdExit")->text(), QStringLiteral("Beenden"));
        checkFonts(QStringLiteral("DejaVu Serif"), 14);
        QCOMPARE(window->font().pointSizeF(), 8.25); // the window's own font stays
        // The menu bar is left out of the language font.
        QVERIFY(control<QMenuBar>("menuBar")->font().pointSizeF() != 14);

        items[2]->trigger();
        QCOMPARE(tickedItems(), QList<int>{2});
        QCOMPARE(control<QLabel>("lblSalt")->text(), QStringLiteral("S"));
        // Switching reloads all captions: "&File" from Big.lng does not carry over, since
        // Small.lng does not set mnuFile.
        QCOMPARE(control<QMenu>("mnuFile")->title(), QStringLiteral("&Datei"));
        // Small.lng names no font family, so the family falls back to Tahoma while the size
        // becomes 7.
        checkFonts(QStringLiteral("Tahoma"), 7);

        items[2]->trigger(); // choosing the ticked item again keeps it ticked
        QCOMPARE(tickedItems(), QList<int>{2});

        // The built-in entry stores "Intern", not an empty name.
        items[0]->trigger();
        QCOMPARE(tickedItems(), QList<int>{0});
        QCOMPARE(Settings.Language, QStringLiteral("Intern"));
        QCOMPARE(ReadIni(IniFile, "Settings", "Language", "?"), QStringLiteral("Intern"));
        QCOMPARE(captions(), kGermanCaptions);
        checkFonts(QStringLiteral("Tahoma"), 8);
    }

    // The shipped translation is complete and switches every caption.
    void shippedEnglish() {
        // The macro holds the program folder, ending in a slash as the concatenation below needs.
        const QString program = QStringLiteral(PWFORGE_PROGRAM_DIR);
        const QString english = program + QStringLiteral("Language/English.lng");
        QVERIFY(QFile::exists(english));
        // It also carries the 27 texts of the features still being built
        // (hash-method menu, password check dialog, notes, Qt's locale).
        QCOMPARE(LoadLanguage(english), kAllKeys.size());
        for (const QString& key : kAllKeys)
            QVERIFY2(LangTexts.contains(key.toLower()), qPrintable(key));
        QCOMPARE(GetLanguageName(english), QStringLiteral("English"));
        // The file's own text wins over the default given as the second argument.
        QCOMPARE(GetText("Language|LanguageFlag", "Intern.gif"), QStringLiteral("English.gif"));
        // The third argument is expected to appear in the result, giving "Version 1.1.0".
        QCOMPARE(GetText("Info|lblVersion", "", "1.1.0"), QStringLiteral("Version 1.1.0"));

        // Points the program at the real program folder, so open() finds the shipped Language
        // folder.
        AppPath = program;
        open(QStringLiteral("English.lng"));
        const QStringList shown = captions();
        QCOMPARE(shown[4], QStringLiteral("&Language"));
        for (int i = 0; i < shown.size(); ++i) {
            // Index 4 was checked exactly above; every other caption must differ from its German
            // text.
            if (i != 4)
                QVERIFY2(shown[i] != kGermanCaptions[i], qPrintable(shown[i]));
        }
        QVERIFY(itemCaptions().contains(QStringLiteral("English")));
        // Exactly one item is ticked after loading the shipped file.
        QCOMPARE(tickedItems().size(), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot with init() and cleanup() around
// it. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LanguageMenuTest)
#include "test_languagemenu.moc"
