// The main window's help in choosing: the password generator and what the
// window does with its password.
#include "core/hashlibrary.h"
#include "core/language.h"
#include "core/programstate.h"
#include "generator/frmgenerate.h"
#include "mainwindow/frmmain.h"
#include "support/childprocess.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

#include <sched.h>
#include <sys/mount.h>

class ChoosingTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    std::unique_ptr<frmMain> window;
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    HashExports exports;

    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }

    void open(const QByteArray& settings) {
        window.reset();
        QFile::remove(IniFile);
        writeFile(IniFile, settings);
        Settings = SettingsRecord{};
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    void initTestCase() {
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
        LoadLanguage(QString());
    }
    void init() {
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
    }
    void cleanup() {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    // The generated password lands in the password box, shown in the clear,
    // and its hash is made at once, with the method chosen.
    void generatedPasswordIsShownAndHashed_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("passphrase");
        QTest::addColumn<int>("count");
        QTest::newRow("bcrypt, 4 words") << QByteArray("BCRYPT") << true << 4;
        QTest::newRow("SHA-512, 16 characters") << QByteArray("SHA512") << false << 16;
        QTest::newRow("DES, 12 characters") << QByteArray("DES") << false << 12;
    }
    void generatedPasswordIsShownAndHashed() {
        QFETCH(QByteArray, method);
        QFETCH(bool, passphrase);
        QFETCH(int, count);
        open("[Settings]\nHidePassword=1\nHashMethod=" + method + "\n");
        QCOMPARE(control<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
        {
            ModalHandler handler([&](QWidget* modal) {
                auto* dialog = qobject_cast<frmGenerate*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                FindControl<QRadioButton>(dialog, passphrase ? "optPassphrase" : "optRandom")
                    ->setChecked(true);
                FindControl<QSpinBox>(dialog, "spnCount")->setValue(count);
                QTest::mouseClick(FindControl<QPushButton>(dialog, "cmdGenerate"),
                                  Qt::LeftButton);
            });
            control<QAction>("mnuExtrasGenerate")->trigger();
        }
        auto* password = control<QLineEdit>("txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QVERIFY(!control<QCheckBox>("chkHidePwd")->isChecked());
        if (!passphrase)
            QCOMPARE(password->text().size(), count);
        QVERIFY(!password->text().isEmpty());
        auto* hash = control<QLineEdit>("txtEncrypted");
        QTRY_VERIFY_WITH_TIMEOUT(!hash->text().isEmpty(), 30000);
        QCOMPARE(VerifyPassword(exports, password->text().toUtf8(), hash->text().toLatin1()), 1);
        // Hiding it again is the user's choice, as for a typed password.
        QTest::mouseClick(control<QCheckBox>("chkHidePwd"), Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    // Cancelled, nothing of the window changes.
    void cancelledGeneratorChangesNothing() {
        open("[Settings]\nHidePassword=1\n");
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("typed"));
        {
            ModalHandler handler([](QWidget* modal) {
                QTest::mouseClick(FindControl<QPushButton>(modal, "cmdCancel"), Qt::LeftButton);
            });
            control<QAction>("mnuExtrasGenerate")->trigger();
        }
        QCOMPARE(control<QLineEdit>("txtPassword")->text(), QStringLiteral("typed"));
        QCOMPARE(control<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(control<QLineEdit>("txtEncrypted")->text().isEmpty());
    }

    // Without a readable random source the dialog says so and makes nothing
    // (run in a child whose /dev/urandom reads as /dev/null).
    void unreadableRandomSourceIsAnError() {
        const int status = RunInChild([] {
            if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return 77;
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("/dev/null", "/dev/urandom", nullptr, MS_BIND, nullptr) != 0)
                return 77;
            int failures = 0;
            for (const char* kind : {"optPassphrase", "optRandom"}) {
                frmGenerate dialog;
                dialog.show();
                FindControl<QRadioButton>(&dialog, QLatin1String(kind))->setChecked(true);
                MessageBoxCatcher boxes;
                QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdGenerate"),
                                  Qt::LeftButton);
                const bool refused = boxes.message.shown &&
                                     boxes.message.icon == QMessageBox::Critical &&
                                     boxes.message.text.contains(QLatin1String("Zufallsquelle")) &&
                                     dialog.password().isEmpty() && dialog.isVisible();
                failures += refused ? 0 : 1;
            }
            return failures;
        });
        if (status == 77)
            QSKIP("no mount namespace here to hide /dev/urandom in");
        QCOMPARE(status, 0);
    }

    // Each kind keeps its own range and count while the other is shown.
    void countFollowsTheKind() {
        frmGenerate dialog;
        auto* count = FindControl<QSpinBox>(&dialog, "spnCount");
        QCOMPARE(count->minimum(), 3);
        QCOMPARE(count->maximum(), 8);
        count->setValue(7);
        FindControl<QRadioButton>(&dialog, "optRandom")->setChecked(true);
        QCOMPARE(count->minimum(), 12);
        QCOMPARE(count->maximum(), 48);
        QCOMPARE(count->value(), 20);
        count->setValue(30);
        FindControl<QRadioButton>(&dialog, "optPassphrase")->setChecked(true);
        QCOMPARE(count->value(), 7);
        FindControl<QRadioButton>(&dialog, "optRandom")->setChecked(true);
        QCOMPARE(count->value(), 30);
    }
};

QTEST_MAIN(ChoosingTest)
#include "test_choosing.moc"
