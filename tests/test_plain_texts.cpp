// A language file supplies text, never markup: whatever HTML it holds shows
// as the characters it is made of, in every window, tool tip and message box,
// so a language file can neither show a local picture nor plant a link.

#include "about/frminfo.h"
#include "check/frmcheck.h"
#include "core/language.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/recordingopener.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

QString markupFor(const QString& key) {
    return QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">"
                          "<a href=\"file:///etc/passwd\">%1</a><font color=red>!</font>")
        .arg(key);
}

const QStringList kKeys = {"Main|lblPassword",
                           "Main|lblSalt",
                           "Main|lblEncrypted",
                           "Main|chkHidePwd",
                           "Settings|chkStyleXP",
                           "Settings|fraProgSet",
                           "Info|Description",
                           "Info|lblRights",
                           "Public|lblWebsite",
                           "Public|lblEMail",
                           "Info|lblAuthor",
                           "Language|Language",
                           "Language|Author",
                           "Info|ttVisitAuthor",
                           "Info|ttMailAuthor",
                           "Info|ttVisitTranslator",
                           "Info|ttMailTranslator",
                           "Info|msgNoStdBrowserTitle",
                           "Info|msgNoStdBrowserText",
                           "Info|msgNoStdMailTitle",
                           "Info|msgNoStdMailText",
                           "Language|AuthorWWW",
                           "Main|ttSaltRandom",
                           "Main|noteSaltReplaced",
                           "Check|lblHash",
                           "Check|lblPassword",
                           "Check|msgEmpty"};

// A tool tip as the user reads it: Qt shows it as rich text when it looks
// like markup.
QString shownTip(const QWidget* widget) {
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Every label of `window` that shows text shows it as plain text. A window
// without such labels would pass unchecked, so finding none fails.
void verifyPlainLabels(const QWidget* window) {
    int shown = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        ++shown;
    }
    QVERIFY2(shown > 0, "the window shows no label with text: there is nothing to check");
}

} // namespace

class PlainTextsTest : public QObject {
    Q_OBJECT

    QTemporaryDir program;

private slots:
    void initTestCase() {
        SetProgramPaths(program.filePath(QStringLiteral("pwforge")));
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Language")));
        QFile file(LanguageFolder() + QStringLiteral("Markup.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString& key : kKeys)
            file.write((key + QLatin1Char('=') + markupFor(key) + QStringLiteral("\r\n")).toUtf8());
        file.close();
        QCOMPARE(LoadLanguage(QStringLiteral("Markup.lng")), int(kKeys.size()));
    }

    void mainWindowLabels() {
        frmMain window;
        verifyPlainLabels(&window);
        QCOMPARE(FindControl<QLabel>(&window, "lblPassword")->text(),
                 markupFor("Main|lblPassword"));
    }

    // The salt box's tip for methods that draw their own salt, and the note
    // on a replaced salt character with its tip.
    void mainWindowToolTipsAndNote() {
        frmMain window;
        FindControl<QAction>(&window, "mnuMethod2")->trigger(); // bcrypt
        QCOMPARE(shownTip(FindControl<QWidget>(&window, "txtSalt")),
                 markupFor("Main|ttSaltRandom"));
        FindControl<QAction>(&window, "mnuMethod0")->trigger(); // DES
        FindControl<QLineEdit>(&window, "txtPassword")->setText(QStringLiteral("geheim"));
        FindControl<QLineEdit>(&window, "txtSalt")->setText(QStringLiteral("-a"));
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR); // where the hash library is
        FindControl<QPushButton>(&window, "cmdEncrypt")->click();
        auto* note = FindControl<QLabel>(&window, "lblNote");
        // Too long for the label's two lines: it shows the start, as text.
        QVERIFY(note->text().endsWith(QChar(0x2026)));
        QVERIFY(markupFor("Main|noteSaltReplaced").startsWith(note->text().chopped(1)));
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QCOMPARE(shownTip(note), markupFor("Main|noteSaltReplaced"));
        SetProgramPaths(program.filePath(QStringLiteral("pwforge")));
    }

    void checkDialogLabels() {
        frmCheck dialog{HashExports{}};
        verifyPlainLabels(&dialog);
        QCOMPARE(FindControl<QLabel>(&dialog, "lblHash")->text(), markupFor("Check|lblHash"));
    }

    // The settings dialog has no label: its texts are on check boxes and
    // frame titles, which Qt draws as they are. They must arrive there whole,
    // not read as markup on the way.
    void settingsDialogTexts() {
        frmOpt dialog;
        QCOMPARE(FindControl<QCheckBox>(&dialog, "chkStyleXP")->text(),
                 markupFor("Settings|chkStyleXP"));
        QCOMPARE(FindControl<QGroupBox>(&dialog, "fraProgSet")->title(),
                 markupFor("Settings|fraProgSet"));
    }

    void aboutDialogLabelsAndToolTips() {
        frmInfo dialog;
        verifyPlainLabels(&dialog);
        QCOMPARE(FindControl<QLabel>(&dialog, "lblLangAuthorName")->text(),
                 markupFor("Language|Author"));
        const std::pair<const char*, const char*> tips[] = {
            {"lblWebsite", "Info|ttVisitAuthor"},
            {"lblMail", "Info|ttMailAuthor"},
            {"lblLangWebsite", "Info|ttVisitTranslator"},
            {"lblLangMail", "Info|ttMailTranslator"}};
        for (const auto& [control, key] : tips)
            QCOMPARE(shownTip(FindControl<QWidget>(&dialog, control)), markupFor(key));
    }

    void aboutDialogMessageBoxes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("browser") << "lblLangWebsite"
                                 << "Info|msgNoStdBrowserTitle"
                                 << "Info|msgNoStdBrowserText";
        QTest::newRow("mail") << "lblMail"
                              << "Info|msgNoStdMailTitle"
                              << "Info|msgNoStdMailText";
    }
    void aboutDialogMessageBoxes() {
        QFETCH(QString, link);
        QFETCH(QString, titleKey);
        QFETCH(QString, textKey);
        RecordingOpener opener(false);
        MessageBoxCatcher catcher;
        frmInfo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(FindControl<QWidget>(&dialog, link), Qt::LeftButton);
        QVERIFY(catcher.message.shown);
        QCOMPARE(catcher.message.textFormat, Qt::PlainText);
        QCOMPARE(catcher.message.title, markupFor(titleKey));
        QCOMPARE(catcher.message.text, markupFor(textKey));
    }
};

QTEST_MAIN(PlainTextsTest)
#include "test_plain_texts.moc"
