#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "support/controls.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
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

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    std::unique_ptr<frmMain> window;

    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }

    void open(const QByteArray& settings = QByteArray()) {
        QFile::remove(IniFile);
        if (!settings.isNull()) {
            QFile file(IniFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        Settings = SettingsRecord{};
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QString hashFor(const QString& password, const QString& salt,
                    const char* enterIn = "txtPassword") {
        auto* txtPassword = control<QLineEdit>("txtPassword");
        txtPassword->setText(password);
        control<QLineEdit>("txtSalt")->setText(salt);
        QTest::keyClick(control<QWidget>(enterIn), Qt::Key_Return);
        return control<QLineEdit>("txtEncrypted")->text();
    }

private slots:
    void init() {
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
    }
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
        QVERIFY(window->isVisible());
    }

    void encryptButtonHashes() {
        open();
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("password"));
        control<QLineEdit>("txtSalt")->setText(QStringLiteral("ab"));
        QTest::mouseClick(control<QPushButton>("cmdEncrypt"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>("txtEncrypted")->text(), QStringLiteral("abJnggxhB/yWI"));
    }

    void emptyPasswordChangesNothing() {
        open();
        hashFor("password", "ab");
        QCOMPARE(hashFor("", "xy"), QStringLiteral("abJnggxhB/yWI"));
    }

    void saltRules_data() {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("pattern"); // "?" marks a drawn character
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
        QCOMPARE(hashFor("abcdefgh-one", "xy"), hashFor("abcdefgh-two", "xy"));
        QVERIFY(hashFor("abcdefg1", "xy") != hashFor("abcdefg2", "xy"));
    }

    void longestPasswordHashes() {
        open();
        auto* txtPassword = control<QLineEdit>("txtPassword");
        txtPassword->setText(QString(2000, QChar(0x00E4)));
        QCOMPARE(txtPassword->text().size(), 1024);
        QCOMPARE(hashFor(txtPassword->text(), "ab").size(), 13);
    }

    void hidePasswordFromSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("hidden");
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
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    void windowHasItsFixedDesignSize() {
        open();
        QCOMPARE(control<QWidget>("clientArea")->size(), QSize(409, 124));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(control<QLineEdit>("txtSalt")->maxLength(), 2);
        QCOMPARE(control<QLineEdit>("txtPassword")->maxLength(), 1024);
        QVERIFY(control<QLineEdit>("txtEncrypted")->isReadOnly());
        QVERIFY(control<QLineEdit>("txtEncrypted")->font().bold());
    }

    void missingHashLibraryEndsWithItsName() {
        QTemporaryDir empty;
        AppPath = empty.path() + QLatin1Char('/');
        open();
        MessageBoxCatcher boxes;
        QCOMPARE(RunUntilExit([this] { hashFor("password", "ab"); }), 1);
        QVERIFY2(boxes.message.text.contains(empty.filePath("libpwforge.so")),
                 qPrintable(boxes.message.text));
    }

    void missingEntryPointEndsWithItsName() {
        QTemporaryDir folder;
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
        const QString hash = hashFor(password, "");
        QTemporaryDir folder;
        const QString file = folder.filePath(".htpasswd");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("user:" + hash.toLatin1() + "\n");
        out.close();

        auto verify = [&](const QString& candidate) {
            QProcess tool;
            tool.start(htpasswd, {"-vb", file, "user", candidate});
            tool.waitForFinished();
            return tool.exitCode();
        };
        QCOMPARE(verify(password), 0);
        QVERIFY(verify(password + QLatin1Char('x')) == 0); // only eight bytes count
        QVERIFY(verify(QStringLiteral("wrong")) != 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
