/*
 * Drives the main window of a password-hashing tool through its named controls and checks what the
 * user would see: the result box, focus, clipboard, the settings file and the process's exit.
 * Before each case, init points AppPath at the program folder and IniFile into a temporary folder.
 * open then writes the chosen settings, resets Settings and shows a new frmMain, and cleanup
 * destroys that window again. hashFor and copyFromContextMenu bundle the key and menu steps that
 * several cases share. Cases where the hash library cannot be used run under RunUntilExit with a
 * MessageBoxCatcher, checking the exit code and the message text.
 */
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/wholetextbox.h"
#include "support/controls.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Opens the context menu of `box` as the keyboard's menu key does, triggers
// its Copy item and returns the texts of the menu's items.
QStringList copyFromContextMenu(QWidget* box) {
    // Filled by the timer below, which is queued before the event is sent so that it runs inside
    // the event loop of the menu that sendEvent opens; by the time sendEvent returns the list is
    // complete, and it stays empty if no menu was shown.
    QStringList items;
    QTimer::singleShot(0, [&items] {
        // The menu just opened by the context-menu event is the active popup; without one the
        // lambda does nothing and the caller sees an empty list.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items.append(action->text());
        // Copy is triggered only when enabled, so a disabled Copy leaves the clipboard untouched
        // and the caller's "old" text exposes it.
        if (QAction* copy = standardCopyAction(menu); copy && copy->isEnabled())
            copy->trigger();
        // Closing the menu ends its event loop, which is what lets sendEvent return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    return items;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // Held by pointer so that open can replace the window and cleanup can destroy it between
    // cases.
    std::unique_ptr<frmMain> window;

    // Looks a control of the current window up by object name; callers use the pointer at once, so
    // every name passed must exist in the window.
    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }

    // A null array means no settings file at all, while an empty but non-null one would write an
    // empty file; the hidePasswordFromSettings rows rely on that difference.
    void open(const QByteArray& settings = QByteArray()) {
        QFile::remove(IniFile);
        if (!settings.isNull()) {
            QFile file(IniFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        // Reset before the window is built, so values read in an earlier case cannot carry over
        // into this one.
        Settings = SettingsRecord{};
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The result is read straight after the key press, so the hash must be in the result box by
    // the time Return has been handled; enterIn lets a case press Return in some control other
    // than the password box.
    QString hashFor(const QString& password, const QString& salt,
                    const char* enterIn = "txtPassword") {
        auto* txtPassword = control<QLineEdit>("txtPassword");
        txtPassword->setText(password);
        control<QLineEdit>("txtSalt")->setText(salt);
        QTest::keyClick(control<QWidget>(enterIn), Qt::Key_Return);
        return control<QLineEdit>("txtEncrypted")->text();
    }

private slots:
    // Runs before every case; resetting AppPath undoes the empty folders that the missing-library
    // cases point it at.
    void init() {
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
    }
    // Destroying the window after each case means the next open builds one that reads the settings
    // file afresh.
    void cleanup() { window.reset(); }

    void enterHashesFromAnyControl_data() {
        QTest::addColumn<QByteArray>("control");
        for (const char* name : {"txtPassword", "txtSalt", "chkHidePwd", "txtEncrypted", "cmdExit"})
            QTest::newRow(name) << QByteArray(name);
    }
    void enterHashesFromAnyControl() {
        QFETCH(QByteArray, control);
        open();
        QCOMPARE(hashFor("password", "ab", control.constData()), QStringLiteral("abJnggxhB/yWI"));
        // Return must hash even with focus on cmdExit, and must never close the window.
        QVERIFY(window->isVisible());
    }

    void encryptButtonHashes() {
        open();
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("password"));
        control<QLineEdit>("txtSalt")->setText(QStringLiteral("ab"));
        QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>("txtEncrypted")->text(), QStringLiteral("abJnggxhB/yWI"));
    }

    void emptyPasswordHashesNothing() {
        open();
        hashFor("password", "ab");
        // An empty password gives an empty result, and the hash from the first call is cleared
        // rather than left standing.
        QCOMPARE(hashFor("", "xy"), QString());
    }

    // A hash on screen always belongs to the password and salt on screen.
    void editingTheInputClearsTheHash_data() {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("password, a letter more") << QByteArray("txtPassword") << "x";
        QTest::newRow("salt, a letter more") << QByteArray("txtSalt") << "c";
        QTest::newRow("password, a letter less") << QByteArray("txtPassword") << "";
        QTest::newRow("salt, a letter less") << QByteArray("txtSalt") << "";
    }
    void editingTheInputClearsTheHash() {
        QFETCH(QByteArray, box);
        QFETCH(QString, typed);
        open();
        auto* salt = control<QLineEdit>("txtSalt");
        // The one-character salt "a" is padded to two characters, so the first hash already has
        // its full length of 13.
        QCOMPARE(hashFor("password", "a").size(), 13);
        auto* edited = control<QLineEdit>(box.constData());
        edited->setFocus();
        // Moves the cursor to the end without selecting, so a typed letter is appended and
        // Backspace removes the last one instead of replacing the whole text.
        edited->end(false);
        if (typed.isEmpty())
            QTest::keyClick(edited, Qt::Key_Backspace);
        else
            QTest::keyClicks(edited, typed);
        QCOMPARE(control<QLineEdit>("txtEncrypted")->text(), QString());
        // and the next hash is that of the edited input
        QTest::keyClick(edited, Qt::Key_Return);
        const QString hash = control<QLineEdit>("txtEncrypted")->text();
        QCOMPARE(hash.size(), 13);
        // Only a full two-character salt is checked as the hash's prefix: in the row "salt, a
        // letter more" the salt box holds "ac" and the hash must start with "ac", while a lone or
        // empty salt gets a drawn character.
        if (salt->text().size() == 2)
            QVERIFY(hash.startsWith(salt->text()));
    }

    void inputChangedSlotClearsTheHash() {
        open();
        hashFor("password", "ab");
        // invokeMethod returns false when the meta-object has no invokable InputChanged, so this
        // also checks that the slot exists under that name.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "InputChanged"));
        QCOMPARE(control<QLineEdit>("txtEncrypted")->text(), QString());
    }

    // Hashes with "." and "/" are copied whole by double-click and by the
    // context menu's Copy, selected or not.
    void resultIsSelectedAndCopiedWhole_data() {
        QTest::addColumn<QString>("hash");
        QTest::newRow("slash") << "abJnggxhB/yWI";
        QTest::newRow("dots") << "..hyPSKI.Mz.Y";
        QTest::newRow("both") << "a/b.cdefghijk";
    }
    void resultIsSelectedAndCopiedWhole() {
        QFETCH(QString, hash);
        open();
        auto* result = control<QLineEdit>("txtEncrypted");
        result->setText(hash);
        // The double-click lands on the first characters, so a selection equal to the whole hash
        // shows that the "." and "/" do not split it into words.
        QTest::mouseDClick(result, Qt::LeftButton, {}, QPoint(5, result->height() / 2));
        QCOMPARE(result->selectedText(), hash);

        for (const bool withSelection : {false, true}) {
            // With only the first three characters selected, Copy must still put the whole hash on
            // the clipboard.
            if (withSelection)
                result->setSelection(0, 3);
            else
                result->deselect();
            // Primed with other text, so a Copy that does nothing fails the comparison below.
            QGuiApplication::clipboard()->setText(QStringLiteral("old"));
            const QStringList items = copyFromContextMenu(result);
            QVERIFY(!items.isEmpty());
            QCOMPARE(QGuiApplication::clipboard()->text(), hash);
        }
    }

    void tabIntoResultSelectsAll() {
        open();
        hashFor("password", "ab");
        control<QWidget>("cmdEncrypt")->setFocus();
        // Tab from cmdEncrypt moves into txtEncrypted, as tabOrderAndFocus shows, and entering it
        // selects its whole text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(control<QLineEdit>("txtEncrypted")->selectedText(), QStringLiteral("abJnggxhB/yWI"));
    }

    void saltRules_data() {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("pattern"); // "?" marks a drawn character
        // Spaces are dropped and any character outside the salt alphabet ("-", "ä", "#") is
        // replaced by a drawn one; the emoji is two UTF-16 units, so both places are drawn.
        QTest::newRow("two alphabet characters") << "Zz"
                                                 << "Zz";
        QTest::newRow("dot and slash") << "./"
                                       << "./";
        QTest::newRow("one character") << "q"
                                       << "q?";
        QTest::newRow("character then space") << "q "
                                              << "q?";
        QTest::newRow("space then character") << " q"
                                              << "q?";
        QTest::newRow("empty") << ""
                               << "??";
        QTest::newRow("spaces only") << "  "
                                     << "??";
        QTest::newRow("hyphen first") << "-x"
                                      << "?x";
        QTest::newRow("umlaut second") << "xä"
                                       << "x?";
        QTest::newRow("hash sign") << "#1"
                                   << "?1";
        QTest::newRow("emoji") << QString::fromUtf8("🔑") << "??";
    }
    void saltRules() {
        QFETCH(QString, salt);
        QFETCH(QString, pattern);
        open();
        // One set per salt position collects what the drawn character turned out to be across the
        // 40 clicks.
        QSet<QChar> drawn[2];
        for (int click = 0; click < 40; ++click) {
            const QString hash = hashFor("geheim", salt);
            QCOMPARE(hash.size(), 13);
            for (int i = 0; i < 2; ++i) {
                if (pattern[i] == QLatin1Char('?'))
                    drawn[i].insert(hash[i]);
                else
                    QCOMPARE(hash[i], pattern[i]);
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (pattern[i] != QLatin1Char('?'))
                continue;
            QVERIFY2(drawn[i].size() > 1, "a drawn salt character must vary between clicks");
            QVERIFY(!drawn[i].contains(QLatin1Char('#')) && !drawn[i].contains(QLatin1Char('-')));
        }
    }

    void passwordsEqualInFirstEightCharactersHashAlike() {
        open();
        // Only the first eight characters count: the two passwords differ only from the ninth
        // onward, while the eighth character does change the hash.
        QCOMPARE(hashFor("abcdefgh-one", "xy"), hashFor("abcdefgh-two", "xy"));
        QVERIFY(hashFor("abcdefg1", "xy") != hashFor("abcdefg2", "xy"));
    }

    void longestPasswordHashes() {
        open();
        auto* txtPassword = control<QLineEdit>("txtPassword");
        // 2000 characters are offered, but the box keeps only its maximum length of 1024; even a
        // non-ASCII input of that length still hashes to 13 characters.
        txtPassword->setText(QString(2000, QChar(0x00E4)));
        QCOMPARE(txtPassword->text().size(), 1024);
        QCOMPARE(hashFor(txtPassword->text(), "ab").size(), 13);
    }

    void hidePasswordFromSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("hidden");
        // A missing or empty value keeps the default of hiding; otherwise only a value read as a
        // nonzero number hides, so "x" and "0abc" both show the password.
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("0") << QByteArray("[Settings]\nHidePassword=0\n") << false;
        QTest::newRow("7") << QByteArray("[Settings]\nHidePassword=7\n") << true;
        QTest::newRow("x") << QByteArray("[Settings]\nHidePassword=x\n") << false;
        QTest::newRow("empty") << QByteArray("[Settings]\nHidePassword=\n") << true;
        QTest::newRow("digit first") << QByteArray("[Settings]\nHidePassword=0abc\n") << false;
    }
    void hidePasswordFromSettings() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, hidden);
        open(settings);
        QCOMPARE(control<QCheckBox>("chkHidePwd")->isChecked(), hidden);
        auto* txtPassword = control<QLineEdit>("txtPassword");
        QTest::keyClicks(txtPassword, QStringLiteral("abc"));
        QCOMPARE(txtPassword->displayText(),
                 hidden ? QStringLiteral("***") : QStringLiteral("abc"));
    }

    void hidePasswordBoxTakesEffectAtOnce() {
        open();
        auto* txtPassword = control<QLineEdit>("txtPassword");
        txtPassword->setText(QStringLiteral("abc"));
        // The window starts with hiding on, as no settings file exists, so the first click shows
        // the text and the second hides it again.
        QTest::mouseClick(control<QCheckBox>("chkHidePwd"), Qt::LeftButton);
        QCOMPARE(txtPassword->displayText(), QStringLiteral("abc"));
        QTest::mouseClick(control<QCheckBox>("chkHidePwd"), Qt::LeftButton);
        QCOMPARE(txtPassword->displayText(), QStringLiteral("***"));
    }

    void everyWayOutSavesHidePassword_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"escape", "button", "menu", "close box"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutSavesHidePassword() {
        QFETCH(QString, way);
        open();
        // Unchecked, so that the saved "0" differs from the default; ReadIni's fallback "?" tells
        // a missing key apart from a written one.
        control<QCheckBox>("chkHidePwd")->setChecked(false);
        if (way == QLatin1String("escape"))
            QTest::keyClick(control<QLineEdit>("txtSalt"), Qt::Key_Escape);
        else if (way == QLatin1String("button"))
            QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
        else if (way == QLatin1String("menu"))
            control<QAction>("mnuFileExit")->trigger();
        else
            window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(ReadIni(IniFile, "Settings", "HidePassword", "?"), QStringLiteral("0"));
    }

    void tabOrderAndFocus() {
        open();
        QCOMPARE(QApplication::focusWidget(), control<QWidget>("txtPassword"));
        const QStringList expected = {"txtSalt", "cmdEncrypt", "txtEncrypted",
                                      "cmdExit", "chkHidePwd", "txtPassword"};
        for (const QString& name : expected) {
            // Six Tabs run through every control and wrap back to txtPassword, where focus starts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    void windowHasItsFixedDesignSize() {
        open();
        QCOMPARE(control<QWidget>("clientArea")->size(), QSize(409, 124));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(control<QLineEdit>("txtSalt")->maxLength(), 2);
        QCOMPARE(control<QLineEdit>("txtPassword")->maxLength(), 1024);
        QVERIFY(control<QLineEdit>("txtEncrypted")->isReadOnly());
        QVERIFY(control<QLineEdit>("txtEncrypted")->font().bold());
    }

    void missingHashLibraryEndsWithItsName() {
        QTemporaryDir empty;
        // An empty folder as AppPath means that libpwforge.so cannot be found; the attempt to hash
        // must end the program with exit code 1 and name the full path it looked for.
        AppPath = empty.path() + QLatin1Char('/');
        open();
        MessageBoxCatcher boxes;
        QCOMPARE(RunUntilExit([this] { hashFor("password", "ab"); }), 1);
        QVERIFY2(boxes.message.text.contains(empty.filePath("libpwforge.so")),
                 qPrintable(boxes.message.text));
    }

    void missingEntryPointEndsWithItsName() {
        QTemporaryDir folder;
        // A library that exists under the expected name but lacks the entry point; the message
        // must name both the entry point, as " pwforge " with spaces around it, and the library's
        // path.
        QVERIFY(
            QFile::copy(QStringLiteral(NO_ENTRY_POINT_LIBRARY), folder.filePath("libpwforge.so")));
        AppPath = folder.path() + QLatin1Char('/');
        open();
        MessageBoxCatcher boxes;
        QCOMPARE(RunUntilExit([this] { hashFor("password", "ab"); }), 1);
        QVERIFY2(boxes.message.text.contains(QLatin1String(" pwforge ")) &&
                     boxes.message.text.contains(folder.filePath("libpwforge.so")),
                 qPrintable(boxes.message.text));
    }

    // Apache's own tool must accept what the window produces.
    void htpasswdAcceptsHashes_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << QStringLiteral("s3cret!pass");
        QTest::newRow("non-ascii") << QString::fromUtf8("Grüße🔑");
    }
    void htpasswdAcceptsHashes() {
        QFETCH(QString, password);
        const QString htpasswd = QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
        QVERIFY2(!htpasswd.isEmpty(), "htpasswd (apache2-utils) is needed");
        open();
        // An empty salt makes the window draw both salt characters itself.
        const QString hash = hashFor(password, "");
        QTemporaryDir folder;
        const QString file = folder.filePath(".htpasswd");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("user:" + hash.toLatin1() + "\n");
        out.close();

        auto verify = [&](const QString& candidate) {
            QProcess tool;
            // With -vb, htpasswd checks the password given on the command line against the user's
            // line in the file and exits with 0 on a match.
            tool.start(htpasswd, {"-vb", file, "user", candidate});
            tool.waitForFinished();
            return tool.exitCode();
        };
        QCOMPARE(verify(password), 0);
        // "s3cret!pass" is 11 bytes, and "Grüße🔑" is 11 bytes in UTF-8, so the added "x" is the
        // twelfth byte, well past the eight that count.
        QVERIFY(verify(password + QLatin1Char('x')) == 0); // only eight bytes count
        QVERIFY(verify(QStringLiteral("wrong")) != 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
