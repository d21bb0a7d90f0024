// Every window can be used with a screen reader and with the keyboard alone.
#include "about/frminfo.h"
#include "about/linklabel.h"
#include "core/language.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "support/recordingopener.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty string when there is no accessible interface, so such a control fails the
// non-empty name check instead of crashing the test.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Strips every mnemonic marker, so "&Passwort" compares as "Passwort".
QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Each text box is named by its label, the label's mnemonic leads to it, and
// every control the keyboard reaches has a name a screen reader can say.
void checkNamesAndBuddies(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QLabel* label = nullptr;
        // If several labels share one buddy, the last one found is used.
        for (QLabel* candidate : window->findChildren<QLabel*>())
            if (candidate->buddy() == box)
                label = candidate;
        QVERIFY2(label, qPrintable(box->objectName() + QStringLiteral(" has no label")));
        QCOMPARE(accessibleName(box), withoutMnemonic(label->text()));
    }
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Only controls that Tab can reach and that would be shown with the window need a spoken
        // name.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window))
            continue;
        QVERIFY2(!accessibleName(control).isEmpty(), qPrintable(control->objectName()));
    }
}

// The widgets Tab visits, in order, starting from the focused one.
QStringList tabCycle(QWidget* window) {
    QStringList visited;
    // A widget must already have focus here. The loop stops when Tab returns to the start, when
    // focus leaves the window, or after 50 stops, so a Tab chain that never closes cannot hang the
    // test.
    QWidget* start = QApplication::focusWidget();
    do {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } while (QApplication::focusWidget() != start && visited.size() < 50 &&
             QApplication::focusWidget()->window() == window);
    return visited;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init() {
        // Runs before each test and points the settings file, the program folder and the
        // PWFORGE_REGISTRY variable at one temporary folder. That folder belongs to the test
        // object, so files written there stay for the later tests.
        AppPath = folder.path() + QLatin1Char('/');
        IniFile = folder.filePath(QStringLiteral("pwforge.ini"));
        qputenv("PWFORGE_REGISTRY", folder.filePath(QStringLiteral("registry")).toUtf8());
    }

    void mainWindow() {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkNamesAndBuddies(&window);
        // The name spoken for the password box is its label text without the mnemonic.
        QCOMPARE(accessibleName(window.findChild<QLineEdit*>("txtPassword")),
                 QStringLiteral("Passwort (Klartext):"));
        // the result can be reached, read and selected without a mouse
        auto* result = window.findChild<QLineEdit*>("txtEncrypted");
        result->setText(QStringLiteral("abJnggxhB/yWI"));
        // The result box has to be reachable by Tab, not just by clicking, and Ctrl+A must then
        // select the whole result.
        QVERIFY(tabCycle(&window).contains(QStringLiteral("txtEncrypted")));
        result->setFocus();
        QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(result->selectedText(), QStringLiteral("abJnggxhB/yWI"));
    }

    void aboutDialogLinksByKeyboard() {
        RecordingOpener desktop;
        frmInfo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkNamesAndBuddies(&dialog);

        const QStringList cycle = tabCycle(&dialog);
        // The cycle begins at the focused widget, so this requires cmdOk to hold the focus when
        // the dialog opens.
        QCOMPARE(cycle.first(), QStringLiteral("cmdOk"));
        for (LinkLabel* link : dialog.findChildren<LinkLabel*>()) {
            QVERIFY2(cycle.contains(link->objectName()), qPrintable(link->objectName()));
            QCOMPARE(accessibleName(link), link->text());
            const qsizetype before = desktop.handed.size();
            link->setFocus();
            // Return and Space should each follow the link once, which is why the count rises by
            // two.
            QTest::keyClick(link, Qt::Key_Return);
            QTest::keyClick(link, Qt::Key_Space);
            QCOMPARE(desktop.handed.size(), before + 2);
        }
    }

    // Tips on one line, read as plain text; links announced as links that can
    // be followed.
    void aboutDialogTipsAndLinkRole() {
        RecordingOpener desktop;
        // Points AppPath at a fresh folder holding one language file. Its translator tip contains
        // HTML tags, to see how markup in a translation is handled. init resets AppPath for the
        // next test after this folder is deleted.
        QTemporaryDir languages;
        AppPath = languages.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(AppPath + QStringLiteral("Language")));
        QFile file(AppPath + QStringLiteral("Language/tips.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Info|ttVisitTranslator=Visit <b>me</b> at my homepage, please\r\n");
        file.close();
        LoadLanguage(QStringLiteral("tips.lng"));
        frmInfo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<LinkLabel*> links = dialog.findChildren<LinkLabel*>();
        // The dialog is expected to hold exactly four links, each of which must be announced with
        // the Link role.
        QCOMPARE(links.size(), 4);
        for (LinkLabel* link : links) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Link);
            QCOMPARE(face->text(QAccessible::Name), link->text());
            const QString description = face->text(QAccessible::Description);
            // The description must be plain text, with no paragraph markup leaking from the
            // rich-text tooltip.
            QVERIFY2(!description.isEmpty() && !description.contains(QLatin1String("<p")),
                     qPrintable(description));

            // The tooltip is shown directly, and its window is found among the top-level widgets
            // by Qt's internal class name QTipLabel.
            QToolTip::showText(link->mapToGlobal(QPoint(1, 1)), link->toolTip(), link);
            QWidget* tip = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel") && top->isVisible())
                    tip = top;
            QVERIFY(tip);
            auto* tipLabel = qobject_cast<QLabel*>(tip);
            QVERIFY(tipLabel);
            QTextDocument shown;
            // The tooltip, read as plain text, must match the description exactly, so a screen
            // reader says what sighted users see.
            shown.setHtml(link->toolTip());
            QCOMPARE(shown.toPlainText(), description);
            // one line: no taller than two lines' height minus a little
            QVERIFY2(tip->sizeHint().height() < 2 * tip->fontMetrics().height(),
                     qPrintable(link->toolTip()));
            QToolTip::hideText();

            QAccessibleActionInterface* actions = face->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            const qsizetype before = desktop.handed.size();
            // The accessible press action must follow the link exactly once, just as a key press
            // does.
            actions->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(desktop.handed.size(), before + 1);
        }
        // The translated tip reaches the description with its tags as literal text. Together with
        // the plain-text comparison above, this means the tooltip shows the markup as text rather
        // than rendering it.
        QCOMPARE(QAccessible::queryAccessibleInterface(
                     dialog.findChild<QWidget*>("lblLangWebsite"))->text(QAccessible::Description),
                 QStringLiteral("Visit <b>me</b> at my homepage, please"));
        // Loads a language with an empty name, so the later tests do not run with the texts from
        // tips.lng.
        LoadLanguage(QString());
    }

    // Windows of a fixed size offer no maximize button.
    void fixedWindowsCannotBeMaximized() {
        frmMain main;
        frmInfo about;
        frmOpt settings;
        // For each window: no maximize hint, neither in the widget flags nor on the native window;
        // a fixed size, with minimum equal to maximum; and the close button kept. Only the main
        // window must also keep its minimize button.
        for (QWidget* window : std::initializer_list<QWidget*>{&main, &about, &settings}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY2(!(window->windowFlags() & Qt::WindowMaximizeButtonHint),
                     window->metaObject()->className());
            QVERIFY(!(window->windowHandle()->flags() & Qt::WindowMaximizeButtonHint));
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        }
        QVERIFY(main.windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    void settingsDialogByKeyboardAlone() {
        frmOpt dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkNamesAndBuddies(&dialog);

        auto* active = dialog.findChild<QCheckBox*>("chkIEIntActive");
        QVERIFY(tabCycle(&dialog).contains(active->objectName()));
        active->setFocus();
        // Space ticks the check box, which unlocks the controls that the cycle below expects to
        // find.
        QTest::keyClick(active, Qt::Key_Space);
        QVERIFY(active->isChecked());
        // the controls it unlocks are now on the Tab path, in the dialog's
        // order (the check boxes of the browser group from the bottom up); the
        // two options are one Tab stop, and the arrow keys move between them
        dialog.findChild<QWidget*>("chkStyleXP")->setFocus();
        QStringList cycle = tabCycle(&dialog);
        // Tab lands on the chosen option ("for all users" by default)
        QCOMPARE(cycle, QStringList({"chkStyleXP", "cmdOk", "cmdCancel", "optUser_1",
                                     "chkIEIntMenu", "chkIEIntButton", "chkIEIntActive"}));
        auto* currentUser = dialog.findChild<QRadioButton*>("optUser_0");
        auto* allUsers = dialog.findChild<QRadioButton*>("optUser_1");
        QVERIFY(allUsers->isChecked());
        allUsers->setFocus();
        // With auto-exclusive radio buttons, the Up arrow moves both the check and the focus to
        // optUser_0.
        QTest::keyClick(allUsers, Qt::Key_Up);
        QVERIFY(currentUser->isChecked() && currentUser->hasFocus());
        // now the other option is the Tab stop, and Space there changes nothing
        dialog.findChild<QWidget*>("cmdCancel")->setFocus();
        // Tab from cmdCancel now lands on optUser_0, because the Tab stop follows whichever option
        // is checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), currentUser);
        QTest::keyClick(currentUser, Qt::Key_Space);
        QVERIFY(currentUser->isChecked() && !allUsers->isChecked());
        // Shift+Tab has to lead back to cmdCancel, which shows the order runs both ways.
        QTest::keyClick(currentUser, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdCancel"));

        auto* ok = dialog.findChild<QWidget*>("cmdOk");
        ok->setFocus();
        // Pressing Return on cmdOk must accept the dialog, not just close it.
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
