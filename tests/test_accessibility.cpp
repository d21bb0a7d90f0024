// Every window can be used with a screen reader and with the keyboard alone.
#include "about/frminfo.h"
#include "about/linklabel.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "support/recordingopener.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Each text box is named by its label, the label's mnemonic leads to it, and
// every control the keyboard reaches has a name a screen reader can say.
void checkNamesAndBuddies(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QLabel* label = nullptr;
        for (QLabel* candidate : window->findChildren<QLabel*>())
            if (candidate->buddy() == box)
                label = candidate;
        QVERIFY2(label, qPrintable(box->objectName() + QStringLiteral(" has no label")));
        QCOMPARE(accessibleName(box), withoutMnemonic(label->text()));
    }
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window))
            continue;
        QVERIFY2(!accessibleName(control).isEmpty(), qPrintable(control->objectName()));
    }
}

// The widgets Tab visits, in order, starting from the focused one.
QStringList tabCycle(QWidget* window) {
    QStringList visited;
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
        AppPath = folder.path() + QLatin1Char('/');
        IniFile = folder.filePath(QStringLiteral("pwforge.ini"));
        qputenv("PWFORGE_REGISTRY", folder.filePath(QStringLiteral("registry")).toUtf8());
    }

    void mainWindow() {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkNamesAndBuddies(&window);
        QCOMPARE(accessibleName(window.findChild<QLineEdit*>("txtPassword")),
                 QStringLiteral("Passwort (Klartext):"));
        // the result can be reached, read and selected without a mouse
        auto* result = window.findChild<QLineEdit*>("txtEncrypted");
        result->setText(QStringLiteral("abJnggxhB/yWI"));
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
        QCOMPARE(cycle.first(), QStringLiteral("cmdOk"));
        for (LinkLabel* link : dialog.findChildren<LinkLabel*>()) {
            QVERIFY2(cycle.contains(link->objectName()), qPrintable(link->objectName()));
            QCOMPARE(accessibleName(link), link->text());
            const qsizetype before = desktop.handed.size();
            link->setFocus();
            QTest::keyClick(link, Qt::Key_Return);
            QTest::keyClick(link, Qt::Key_Space);
            QCOMPARE(desktop.handed.size(), before + 2);
        }
    }

    void settingsDialogByKeyboardAlone() {
        frmOpt dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkNamesAndBuddies(&dialog);

        auto* active = dialog.findChild<QCheckBox*>("chkIEIntActive");
        QVERIFY(tabCycle(&dialog).contains(active->objectName()));
        active->setFocus();
        QTest::keyClick(active, Qt::Key_Space);
        QVERIFY(active->isChecked());
        // the controls it unlocks are now on the Tab path, in the dialog's
        // order (the check boxes of the browser group from the bottom up); the
        // two options are one Tab stop, and the arrow keys move between them
        dialog.findChild<QWidget*>("chkStyleXP")->setFocus();
        QStringList cycle = tabCycle(&dialog);
        QCOMPARE(cycle.size(), 7);
        QVERIFY(cycle[3].startsWith(QStringLiteral("optUser_")));
        cycle[3] = QStringLiteral("optUser");
        QCOMPARE(cycle, QStringList({"chkStyleXP", "cmdOk", "cmdCancel", "optUser", "chkIEIntMenu",
                                     "chkIEIntButton", "chkIEIntActive"}));
        auto* currentUser = dialog.findChild<QRadioButton*>("optUser_0");
        auto* allUsers = dialog.findChild<QRadioButton*>("optUser_1");
        QVERIFY(allUsers->isChecked());
        allUsers->setFocus();
        QTest::keyClick(allUsers, Qt::Key_Up);
        QVERIFY(currentUser->isChecked() && currentUser->hasFocus());

        auto* ok = dialog.findChild<QWidget*>("cmdOk");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
