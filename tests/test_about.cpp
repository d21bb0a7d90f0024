/*
 * Tests the about dialog frmInfo with the built-in German texts and with language files written
 * into a temporary program folder. The cases cover captions and tool tips, labels that keep markup
 * as plain text, the look and width of the link labels, the flag picture and where it sits, what a
 * clicked link hands to the desktop, the message shown when that fails, and how the dialog can be
 * closed. initTestCase points AppPath and IniFile at the temporary folder once. init empties its
 * Language folder before each case. open() loads a language and only then builds and shows a fresh
 * dialog, so every case sees the texts loaded right before its own dialog was made. Controls are
 * looked up by object name through FindControl, which fails the case and ends it when a name is
 * missing.
 */
#include "about/frminfo.h"
#include "about/linklabel.h"
#include "core/language.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "platform/shellopen.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/recordingopener.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace {

const QString kAuthorWebsite = QStringLiteral("https://www.example.org/pwforge");
const QString kAuthorMail = QStringLiteral("pwforge@example.org");
// The query every mailto link ends with, already percent-encoded. Its version matches the "Version
// 1.1.0" that the built-in texts show.
const QString kMailSubject = QStringLiteral("?subject=Pwforge%201.1.0");

// A language file in Section|Key=Text form with CRLF line ends. The translated rows show how its
// values are used: $%s1$ is filled with the version while $%s2$ stays as written, and $$ stands
// for an empty text.
const QByteArray kTranslation = "Info|TitleAbout=About\r\n"
                                "Info|lblVersion=Release $%s1$ ($%s2$)\r\n"
                                "Info|lblRights=$$\r\n"
                                "Language|Language=English\r\n"
                                "Language|AuthorWWW=www.example.com/translator\r\n"
                                "Info|ttVisitTranslator=Visit <b>me</b>\r\n"
                                "Info|msgNoStdMailTitle=No mail program\r\n"
                                "Info|msgNoStdMailText=Your mail program could not be opened!\r\n"
                                "Public|cmdOk=OK\r\n";

// The macro is joined without a separator, so it must end with one. Checks use it to compare
// against the committed files in the source tree.
QString sourceFile(const char* relativePath) {
    return QStringLiteral(PWFORGE_SOURCE_DIR) + QLatin1String(relativePath);
}

// A tool tip as the user reads it.
QString shownTip(const QWidget* widget) {
    // Rendering the tip as rich text gives what a user reads. The row expecting the literal "Visit
    // <b>me</b>" therefore passes only when the dialog escapes markup in the translated tip.
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toPlainText();
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir;
    // Replaced by each open() and reset by cleanup(), so no dialog outlives its case.
    std::unique_ptr<frmInfo> dialog;

    // The folder under AppPath where the cases put the .lng files and flag pictures that the
    // dialog reads.
    QString languageDir() const { return programDir.filePath(QStringLiteral("Language")); }

    // Without a type argument this looks for any QWidget, which is enough for geometry, font and
    // tool-tip checks.
    template <typename T = QWidget> T* control(const QString& name) {
        return FindControl<T>(dialog.get(), name);
    }

    // An empty text stands for the built-in German texts.
    void useLanguage(const QByteArray& texts) {
        if (texts.isEmpty()) {
            LoadLanguage(QStringLiteral("Intern"));
            return;
        }
        // Truncate makes a shorter language file fully replace a longer one left by the same case.
        QFile file(languageDir() + QStringLiteral("/Test.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(texts);
        file.close();
        // A positive result from LoadLanguage counts as the file having been loaded.
        QVERIFY(LoadLanguage(QStringLiteral("Test.lng")) > 0);
    }

    // The language must be loaded before the dialog is constructed, because the dialog takes its
    // texts when it is built. Waiting for exposure lets the layout settle before sizes and
    // positions are compared.
    void open(const QByteArray& texts = QByteArray()) {
        useLanguage(texts);
        dialog = std::make_unique<frmInfo>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Maps a data row's target to the text on screen. "caption" gives the window title, "tip:"
    // plus a name gives that control's rendered tool tip, and a group box or push button gives its
    // title or text. Any other name must be a QLabel. For example, "tip:lblMail" becomes mid(4) =
    // "lblMail".
    QString caption(const QString& target) {
        if (target == QLatin1String("caption"))
            return dialog->windowTitle();
        if (target.startsWith(QLatin1String("tip:")))
            return shownTip(control(target.mid(4)));
        if (auto* frame = dialog->findChild<QGroupBox*>(target))
            return frame->title();
        if (auto* button = dialog->findChild<QPushButton*>(target))
            return button->text();
        return control<QLabel>(target)->text();
    }

    // A label without a pixmap yields a null image, which is what the "none" flag rows check for.
    QImage shownFlag() { return control<QLabel>(QStringLiteral("picFlag"))->pixmap().toImage(); }

private slots:
    void initTestCase() {
        QVERIFY(programDir.isValid());
        // The trailing separator is kept. Settings go to pwforge.ini inside the temporary folder.
        AppPath = programDir.path() + QLatin1Char('/');
        IniFile = AppPath + QStringLiteral("pwforge.ini");
        QVERIFY(QDir(programDir.path()).mkpath(QStringLiteral("Language")));
    }

    void init() {
        QDir language(languageDir());
        for (const QString& entry : language.entryList(QDir::Files))
            QVERIFY(language.remove(entry));
        // The "named flag is a folder" row leaves a Folder.gif directory that remove() cannot
        // delete. rmdir's result is ignored because the directory usually does not exist.
        language.rmdir(QStringLiteral("Folder.gif"));
    }

    void cleanup() { dialog.reset(); }

    // An empty language column stands for the built-in texts.
    void captions_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");

        auto builtIn = [](const char* target, const QString& expected) {
            QTest::addRow("built-in %s", target) << QByteArray() << target << expected;
        };
        builtIn("caption", QStringLiteral("Info über Pwforge"));
        builtIn("lblTitle", QStringLiteral("Pwforge"));
        builtIn("lblDescr", QStringLiteral("Verschlüsselt Passwörter für .htpasswd-Dateien"));
        builtIn("lblVersion", QStringLiteral("Version 1.1.0"));
        builtIn("lblCopyright", QStringLiteral("Copyright © 2026 die Pwforge-Entwickler"));
        builtIn("lblRights", QStringLiteral("Alle Rechte vorbehalten."));
        builtIn("lblWWW", QStringLiteral("Webseite:"));
        builtIn("lblWebsite", kAuthorWebsite);
        builtIn("lblEMail", QStringLiteral("E-Mail:"));
        builtIn("lblMail", kAuthorMail);
        builtIn("fraLanguage", QStringLiteral("Sprache"));
        builtIn("lblLanguage", QStringLiteral("Deutsch (intern)"));
        builtIn("lblLangAuthor", QStringLiteral("Autor:"));
        builtIn("lblLangAuthorName", QStringLiteral("Die Pwforge-Entwickler"));
        builtIn("lblLangWWW", QStringLiteral("Webseite:"));
        builtIn("lblLangWebsite", kAuthorWebsite);
        builtIn("lblLangEMail", QStringLiteral("E-Mail:"));
        builtIn("lblLangMail", kAuthorMail);
        builtIn("cmdOk", QStringLiteral("Ok"));
        builtIn("tip:lblWebsite", QStringLiteral("Homepage des Autors besuchen"));
        builtIn("tip:lblMail", QStringLiteral("E-Mail an den Autor senden"));
        builtIn("tip:lblLangWebsite", QStringLiteral("Homepage des Übersetzers besuchen"));
        builtIn("tip:lblLangMail", QStringLiteral("E-Mail an den Übersetzer schreiben"));

        // Keys missing from kTranslation keep their built-in German text. That is why lblWWW stays
        // "Webseite:" and lblLangAuthorName keeps the built-in author name.
        auto translated = [](const char* target, const QString& expected) {
            QTest::addRow("translated %s", target) << kTranslation << target << expected;
        };
        translated("caption", QStringLiteral("About Pwforge"));
        // Only $%s1$ is filled, with the version 1.1.0; $%s2$ reaches the label unchanged.
        translated("lblVersion", QStringLiteral("Release 1.1.0 ($%s2$)"));
        // $$ in the file produces an empty label, not a literal "$$".
        translated("lblRights", QString());
        translated("lblLanguage", QStringLiteral("English"));
        translated("lblLangAuthorName", QStringLiteral("Die Pwforge-Entwickler"));
        // A translator address without a scheme is shown exactly as written in the file.
        translated("lblLangWebsite", QStringLiteral("www.example.com/translator"));
        translated("lblLangMail", kAuthorMail); // not translated: the author's own
        translated("lblWebsite", kAuthorWebsite);
        translated("tip:lblLangWebsite", QStringLiteral("Visit <b>me</b>"));
        translated("lblWWW", QStringLiteral("Webseite:"));
        translated("cmdOk", QStringLiteral("OK"));

        // A version text without a placeholder is shown as written, with no version added.
        QTest::newRow("version without placeholder")
            << QByteArray("Info|lblVersion=Neueste Fassung") << "lblVersion"
            << "Neueste Fassung";
        // The author name's tags and ampersand must appear literally, which needs a plain-text
        // label.
        QTest::newRow("markup shown as text")
            << QByteArray("Language|Author=<b>Jo</b> & Co") << "lblLangAuthorName"
            << "<b>Jo</b> & Co";
    }

    void captions() {
        QFETCH(QByteArray, language);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        open(language);
        QCOMPARE(caption(target), expected);
    }

    // The second open() loads the built-in texts again. Without a translator entry, the translator
    // website falls back to the author's.
    void textsFollowTheLanguageLoadedAtOpening() {
        open(kTranslation);
        QCOMPARE(caption(QStringLiteral("lblLanguage")), QStringLiteral("English"));
        open();
        QCOMPARE(caption(QStringLiteral("lblLanguage")), QStringLiteral("Deutsch (intern)"));
        QCOMPARE(caption(QStringLiteral("lblLangWebsite")), kAuthorWebsite);
    }

    // Every text label must use Qt::PlainText, so a language file cannot inject markup. Picture
    // labels are skipped: those holding a pixmap, those named "pic…", and imgIcon. QVERIFY2
    // reports the name of the failing label.
    void labelsShowMarkupAsText() {
        open();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->pixmap().isNull() && !label->objectName().startsWith(QLatin1String("pic")) &&
                label->objectName() != QLatin1String("imgIcon"))
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    void linkLabelsLookLikeLinksAndFitTheirText() {
        const QString longAddress =
            QStringLiteral("www.example.com/") + QString(60, QLatin1Char('x'));
        // The translator address is 16 + 60 = 76 characters, so lblLangWebsite must come out wider
        // than lblWebsite. The empty $$ mail makes lblLangMail narrower than lblMail.
        open("Language|AuthorWWW=" + longAddress.toUtf8() + "\r\nLanguage|AuthorEMail=$$");
        for (const char* name : {"lblWebsite", "lblMail", "lblLangWebsite", "lblLangMail"}) {
            auto* link = control<LinkLabel>(QLatin1String(name));
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 68, 221));
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(link->width(), link->sizeHint().width());
            // All four links share the left edge x = 99, the same edge the flag row measures its
            // 6-pixel gap against.
            QCOMPARE(link->x(), 99);
        }
        QVERIFY(control(QStringLiteral("lblLangWebsite"))->width() >
                control(QStringLiteral("lblWebsite"))->width());
        QVERIFY(control(QStringLiteral("lblLangMail"))->width() <
                control(QStringLiteral("lblMail"))->width());
    }

    void fontsOfTheLanguageKeepBoldAndUnderline() {
        // FontName and FontSize have no section prefix. The language font replaces the family,
        // while bold and underline must survive, and link widths are recomputed for the new font.
        open("FontName=DejaVu Sans\r\nFontSize=10\r\n");
        QCOMPARE(control(QStringLiteral("lblLanguage"))->font().family(),
                 QStringLiteral("DejaVu Sans"));
        QVERIFY(control(QStringLiteral("lblTitle"))->font().bold());
        auto* link = control<LinkLabel>(QStringLiteral("lblWebsite"));
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(link->width(), link->sizeHint().width());
    }

    void builtInFlag() {
        open();
        // The built-in flag comes from the resources and must be 55 by 11 pixels.
        const QImage builtIn(QStringLiteral(":/flags/flag-intern.gif"));
        QCOMPARE(builtIn.size(), QSize(55, 11));
        // The picture compiled into the program is the committed one.
        QCOMPARE(builtIn, QImage(sourceFile("resources/flag-intern.gif")));
        auto* original = control<QLabel>(QStringLiteral("picOrigFlag"));
        QVERIFY(original->isHidden());
        // Pixmap images may use another pixel format, so the resource image is converted to it
        // before the comparison.
        QCOMPARE(original->pixmap().toImage(),
                 builtIn.convertToFormat(original->pixmap().toImage().format()));
        QCOMPARE(shownFlag(), original->pixmap().toImage());
        // 38 + 55 = 93 is the right edge that every flag keeps.
        QCOMPARE(control(QStringLiteral("picFlag"))->geometry(), QRect(38, 4, 55, 11));
    }

    void flags_data() {
        QTest::addColumn<QByteArray>("language");
        // A name ending in '/' makes a folder, and an empty name writes no file at all.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // "built-in", "file" or "none"
        QTest::addColumn<QRect>("geometry");

        QFile english(sourceFile("resources/Language/English.gif"));
        QVERIFY(english.open(QIODevice::ReadOnly));
        const QByteArray englishGif = english.readAll();
        const QRect flagGeometry(38, 4, 55, 11);

        // A file named after the built-in language replaces the built-in flag.
        QTest::newRow("Intern.gif beside the built-in language")
            << QByteArray() << "Intern.gif" << englishGif << "file" << flagGeometry;
        QTest::newRow("the language's own flag")
            << QByteArray("Language|LanguageFlag=English.gif") << "English.gif" << englishGif
            << "file" << flagGeometry;
        // A missing file or a folder falls back to the built-in flag. A file that cannot be
        // decoded leaves no flag at all (the "none" rows), while the geometry stays the same.
        QTest::newRow("named flag missing")
            << QByteArray("Language|LanguageFlag=Missing.gif") << QString() << QByteArray()
            << "built-in" << flagGeometry;
        QTest::newRow("named flag is a folder")
            << QByteArray("Language|LanguageFlag=Folder.gif") << "Folder.gif/" << QByteArray()
            << "built-in" << flagGeometry;
        QTest::newRow("not a picture")
            << QByteArray("Language|LanguageFlag=Text.gif") << "Text.gif"
            << QByteArray("this is no picture\r\n") << "none" << flagGeometry;
        QTest::newRow("cut off") << QByteArray("Language|LanguageFlag=Cut.gif") << "Cut.gif"
                                 << englishGif.left(100) << "none" << flagGeometry;
        // The first 13 bytes of the GIF hold little more than its header, and that is not enough
        // to decode a picture.
        QTest::newRow("only the header") << QByteArray("Language|LanguageFlag=Cut.gif") << "Cut.gif"
                                         << englishGif.left(13) << "none" << flagGeometry;

        QImage wide(80, 20, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        // The flag keeps its right edge at 93, so an 80-pixel picture starts at 93 − 80 = 13. Its
        // top stays at 4 and its height follows the picture's 20 pixels.
        QTest::newRow("wider picture ends 6 pixels before the name")
            << QByteArray("Language|LanguageFlag=Wide.png") << "Wide.png" << png << "file"
            << QRect(13, 4, 80, 20);
    }

    void flags() {
        QFETCH(QByteArray, language);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QFETCH(QRect, geometry);

        const QString path = languageDir() + QLatin1Char('/') + fileName;
        if (fileName.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else if (!fileName.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        open(language);

        if (expected == QLatin1String("built-in"))
            QCOMPARE(shownFlag(),
                     control<QLabel>(QStringLiteral("picOrigFlag"))->pixmap().toImage());
        else if (expected == QLatin1String("none"))
            QVERIFY(shownFlag().isNull());
        else
            QCOMPARE(shownFlag(), QImage(path).convertToFormat(shownFlag().format()));
        QCOMPARE(control(QStringLiteral("picFlag"))->geometry(), geometry);
    }

    void hugeFlagFileIsRefused() {
        // A readable flag followed by a gigabyte of zeros (a sparse file): only
        // a size check before reading tells it from a good flag.
        const QString path = languageDir() + QStringLiteral("/Huge.gif");
        QVERIFY(QFile::copy(sourceFile("resources/Language/English.gif"), path));
        QFile huge(path);
        // The copied file may keep read-only permissions from the source tree, so write permission
        // is added before resizing.
        QVERIFY(huge.setPermissions(huge.permissions() | QFileDevice::WriteOwner));
        // 1 << 30 bytes is 1 GiB. Growing the file this way adds zeros after the readable flag.
        QVERIFY(huge.resize(qint64(1) << 30));
        open("Language|LanguageFlag=Huge.gif");
        QVERIFY(shownFlag().isNull());
        // A refused file leaves no picture, and the flag slot keeps the built-in geometry.
        QCOMPARE(control(QStringLiteral("picFlag"))->geometry(), QRect(38, 4, 55, 11));
    }

    void linksHandTheirAddressToTheDesktop_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("handed");
        QTest::newRow("author website") << QByteArray() << "lblWebsite" << kAuthorWebsite;
        QTest::newRow("author mail") << QByteArray() << "lblMail"
                                     << "mailto:" + kAuthorMail + kMailSubject;
        QTest::newRow("translator website, built-in")
            << QByteArray() << "lblLangWebsite" << kAuthorWebsite;
        QTest::newRow("translator mail, built-in") << QByteArray() << "lblLangMail"
                                                   << "mailto:" + kAuthorMail + kMailSubject;
        // An address without a scheme is handed over as http.
        QTest::newRow("translator website") << kTranslation << "lblLangWebsite"
                                            << "http://www.example.com/translator";
        // "?" and "=" inside the address are encoded as %3F and %3D, so a language file cannot add
        // headers such as bcc. The subject stays the only query.
        QTest::newRow("translator mail with headers")
            << QByteArray("Language|AuthorEMail=t@example.com?bcc=x@example.com") << "lblLangMail"
            << "mailto:t@example.com%3Fbcc%3Dx@example.com" + kMailSubject;
        QTest::newRow("empty mail address: only the subject")
            << QByteArray("Language|AuthorEMail=$$") << "lblLangMail"
            << "mailto:" + kMailSubject;
    }

    void linksHandTheirAddressToTheDesktop() {
        QFETCH(QByteArray, language);
        QFETCH(QString, link);
        QFETCH(QString, handed);
        // The opener and the catcher must exist before the click, because a message box runs its
        // own loop that only the catcher's timer can reach.
        RecordingOpener opener(true);
        MessageBoxCatcher catcher;
        open(language);
        QTest::mouseClick(control(link), Qt::LeftButton);
        // Exactly one address is handed over, and no message may follow a successful hand-over.
        QCOMPARE(opener.handed, QStringList{handed});
        QVERIFY(!catcher.message.shown);
    }

    void failedLinksShowAMessage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("desktopAccepts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString browserTitle = QStringLiteral("Keinen Standard-Webbrowser gefunden");
        const QString browserText =
            QStringLiteral("Ihr Standard-Webbrowser konnte nicht geöffnet werden!");
        QTest::newRow("no browser")
            << QByteArray() << "lblWebsite" << false << browserTitle << browserText;
        QTest::newRow("no browser, translator link")
            << QByteArray() << "lblLangWebsite" << false << browserTitle << browserText;
        QTest::newRow("no mail program")
            << QByteArray() << "lblMail" << false
            << QStringLiteral("Keinen Standard-Mailprogramm gefunden")
            << QStringLiteral("Ihr Standard-Mailprogramm konnte nicht geöffnet werden!");
        QTest::newRow("no mail program, translated")
            << kTranslation << "lblLangMail" << false << "No mail program"
            << "Your mail program could not be opened!";
        // These rows expect nothing to be handed to a desktop that would accept it, so the dialog
        // itself must refuse the script, file and path addresses.
        for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "/usr/bin/xterm"})
            QTest::addRow("refused %s", refused)
                << "Language|AuthorWWW=" + QByteArray(refused) << "lblLangWebsite" << true
                << browserTitle << browserText;
    }

    void failedLinksShowAMessage() {
        QFETCH(QByteArray, language);
        QFETCH(QString, link);
        QFETCH(bool, desktopAccepts);
        QFETCH(QString, title);
        QFETCH(QString, text);
        RecordingOpener opener(desktopAccepts);
        MessageBoxCatcher catcher;
        open(language);
        QTest::mouseClick(control(link), Qt::LeftButton);
        QVERIFY(catcher.message.shown);
        QCOMPARE(catcher.message.title, title);
        QCOMPARE(catcher.message.text, text);
        QCOMPARE(catcher.message.icon, QMessageBox::Critical);
        // When the desktop refuses, the address was still handed over once. When the desktop would
        // accept, the message must come from the dialog's own refusal, with nothing handed over.
        QCOMPARE(opener.handed.size(), desktopAccepts ? 0 : 1);
        // Showing the error does not close the about dialog.
        QVERIFY(dialog->isVisible());
    }

    void onlyTheButtonAndTheCloseBoxEndTheDialog() {
        open();
        // The dialog opens at 412 by 265 with the keyboard focus on OK.
        QCOMPARE(dialog->size(), QSize(412, 265));
        QCOMPARE(dialog->focusWidget(), control(QStringLiteral("cmdOk")));
        // Escape must leave the dialog open; only OK or the close box ends it.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(control(QStringLiteral("cmdOk")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());

        open();
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
    }

    void infoMenuOpensTheDialogModally() {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString shownTitle;
        bool modal = false;
        // Closes whatever modal window comes up and notes the title and modality of a frmInfo.
        ModalHandler closer([&](QWidget* shown) {
            shown->close();
            if (auto* info = qobject_cast<frmInfo*>(shown)) {
                shownTitle = info->windowTitle();
                modal = info->isModal();
            }
        });
        FindControl<QAction>(&window, QStringLiteral("mnuHelpInfo"))->trigger();
        // Comparing right after trigger() relies on the menu entry running the dialog in its own
        // loop, which the handler's timer ends.
        QCOMPARE(shownTitle, QStringLiteral("Info über Pwforge"));
        QVERIFY(modal);
    }
};

QTEST_MAIN(AboutTest)
#include "test_about.moc"
