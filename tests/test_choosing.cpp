// The main window's help in choosing: the strength meter under the input,
// the password generator and what the window does with its password, and
// the work-factor dialog.
#include "core/hashlibrary.h"
#include "core/language.h"
#include "core/programstate.h"
#include "core/hashservices.h"
#include "core/settingsfile.h"
#include "generator/frmgenerate.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/strengthmeter.h"
#include "support/childprocess.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"
#include "workfactor/frmworkfactor.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <limits>
#include <memory>


// Tests the main window's strength meter, the password generator and the work-factor dialog by
// driving their controls and reading back labels, accessible descriptions and the settings file.
// Most tests go through open(), which deletes any window, writes a fresh settings file in the
// temporary folder and shows a new frmMain, so each test starts from the settings text it names.
// init resets the language to German and the settings path before each slot, and cleanup deletes
// the window and waits for the global thread pool before the next test. The library is bound once;
// its exports feed direct hash and verify calls.
class ChoosingTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // Held here so open() and cleanup can delete the window between tests; it is reset before its
    // settings file is replaced.
    std::unique_ptr<frmMain> window;
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    HashExports exports;

    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }

    void open(const QByteArray& settings) {
        // The old window goes first, before the settings file it read is removed.
        window.reset();
        QFile::remove(IniFile);
        writeFile(IniFile, settings);
        // The in-memory settings go back to defaults, so the new window sees only what was just
        // written.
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
        LoadLanguage(QString()); // German, whatever a test before chose
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
    }
    void cleanup() {
        window.reset();
        // Waits for every task of the global pool, so none is still running when the next test
        // starts.
        QThreadPool::globalInstance()->waitForDone();
    }

    // The meter's verdict and guessing time for the chosen method, as the
    // user types; screen readers get it with the password box.
    void meterShowsVerdictAndTime_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("note");
        QTest::newRow("common password, DES")
            << QByteArray("DES") << "password" << "Häufiges Passwort – erraten in < 1 Sek.";
        QTest::newRow("random, bcrypt")
            << QByteArray("BCRYPT") << "qJ8$wZ3!nV6^tR1&" << "Sehr stark – erraten in Jahrhunderten";
        // DES reads 8 bytes: "qJ8$wZ3!" is all an attacker has to find.
        QTest::newRow("random, DES") << QByteArray("DES") << "qJ8$wZ3!nV6^tR1&"
                                     << "Sehr stark – erraten in ~";
        QTest::newRow("word and year, yescrypt")
            << QByteArray("YESCRYPT") << "Kettle2019" << "Mäßig – erraten in ~";
        QTest::newRow("date, SHA-256") << QByteArray("SHA256") << "19/07/1985"
                                       << "Schwach – erraten in < 1 Sek.";
    }
    void meterShowsVerdictAndTime() {
        QFETCH(QByteArray, method);
        QFETCH(QString, password);
        QFETCH(QString, note);
        open("[Settings]\nHashMethod=" + method + "\n");
        auto* box = control<QLineEdit>("txtPassword");
        auto* label = control<QLabel>("lblNote");
        // The label stays hidden while there is no password.
        QVERIFY(!label->isVisible());
        QTest::keyClicks(box, password);
        QTRY_VERIFY2(box->accessibleDescription().startsWith(note),
                     qPrintable(box->accessibleDescription()));
        QVERIFY(label->isVisible());
        // The label's tip holds the description's first line, and every row's description must
        // contain the text 10000-mal.
        QVERIFY(label->toolTip().contains(box->accessibleDescription().section('\n', 0, 0)));
        QVERIFY(box->accessibleDescription().contains(QLatin1String("10000-mal")));
    }

    // The same password is weaker where the method reads less of it or
    // hashes faster: DES against bcrypt.
    void meterDependsOnTheMethod() {
        open("[Settings]\nHashMethod=BCRYPT\n");
        auto* box = control<QLineEdit>("txtPassword");
        box->setText(QStringLiteral("Kettle2019!xx"));
        QTRY_VERIFY(!box->accessibleDescription().isEmpty());
        const QString bcrypt = box->accessibleDescription();
        // mnuMethod0 switches the method to DES; the description must change without retyping the
        // password.
        FindControl<QAction>(window.get(), "mnuMethod0")->trigger();
        QTRY_VERIFY(box->accessibleDescription() != bcrypt);
        QVERIFY2(box->accessibleDescription().contains(QLatin1String("DES (crypt)")),
                 qPrintable(box->accessibleDescription()));
        // Cost 10 is what a settings file without a bcrypt cost gives.
        QVERIFY(bcrypt.contains(QLatin1String("bcrypt ($2y$) mit Aufwand 10")));
    }

    // Nothing to say, nothing shown; the window keeps its size and layout.
    void emptyPasswordShowsNothing() {
        open("[Settings]\n");
        const QSize size = window->size();
        auto* label = control<QLabel>("lblNote");
        // Geometry taken while the label is hidden; showing the label must not move it or resize
        // the window.
        const QRect where = label->geometry();
        auto* box = control<QLineEdit>("txtPassword");
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTRY_VERIFY(label->isVisible());
        QCOMPARE(window->size(), size);
        QCOMPARE(label->geometry(), where);
        box->clear();
        // Clearing hides the label at once, without the wait that typing needed.
        QVERIFY(!label->isVisible());
        QVERIFY(box->accessibleDescription().isEmpty());
        QCOMPARE(window->size(), size);
    }

    // A 100 KB paste is judged by its first characters, and the meter says so.
    void hugePasteIsCapped() {
        open("[Settings]\nHashMethod=SHA512\n");
        auto* box = control<QLineEdit>("txtPassword");
        // The box's default limit would cut the paste short, so it is raised above its 100 K
        // characters.
        box->setMaxLength(200 * 1024);
        // Replacing 11 by 12 turns the run of ones into a repeating 12, for example 1111 into
        // 1212, at the same 100 K length.
        box->setText(QString(100 * 1024, QLatin1Char('1')).replace(QLatin1String("11"),
                                                                   QLatin1String("12")));
        QTRY_VERIFY_WITH_TIMEOUT(!box->accessibleDescription().isEmpty(), 20000);
        // The note must say that only the first 40 characters were judged.
        QVERIFY(box->accessibleDescription().contains(QLatin1String("die ersten 40 Zeichen")));
    }

    void meterFollowsTheLanguage() {
        open("[Settings]\n");
        auto* box = control<QLineEdit>("txtPassword");
        box->setText(QStringLiteral("password"));
        QTRY_VERIFY(!box->accessibleDescription().isEmpty());
        // Triggers every item captioned English; the description must change language without
        // retyping.
        for (QAction* item : window->findChildren<QAction*>())
            if (item->text() == QLatin1String("English"))
                item->trigger();
        QVERIFY2(box->accessibleDescription().startsWith(
                     QStringLiteral("Common password – cracked in < 1 s")),
                 qPrintable(box->accessibleDescription()));
        // Back to the default language, so the tests after this one read German.
        LoadLanguage(QString());
    }

    // The typed password goes nowhere: not into the settings file or any
    // other file of the program's folders.
    void passwordIsNeverWritten() {
        open("[Settings]\n");
        const QString secret = QStringLiteral("Unwritten-Secret-4711");
        auto* box = control<QLineEdit>("txtPassword");
        QTest::keyClicks(box, secret);
        QTRY_VERIFY(!box->accessibleDescription().isEmpty());
        // Closing writes the settings, and deleting the window ends its writes before the scan
        // starts.
        window->close();
        window.reset();
        QDirIterator files(settingsDir.path(), QDir::Files, QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            // Each file is searched as bytes for the secret's UTF-8 form.
            QVERIFY2(!readFile(path).contains(secret.toUtf8()), qPrintable(path));
            ++scanned;
        }
        QVERIFY(scanned > 0); // the settings file was written on closing
    }

    // The attack's duration in the largest unit that counts two of itself.
    void guessingTimeText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        // A year of 365.25 days in seconds.
        const double year = 365.25 * 86400;
        QTest::newRow("instant") << 0.5 << "< 1 Sek.";
        QTest::newRow("a second") << 1.4 << "~1 Sek.";
        // 90 seconds is less than two minutes, so the unit stays seconds; 150 seconds is 2.5
        // minutes and rounds to 3.
        QTest::newRow("90 seconds, not 1.5 minutes") << 90.0 << "~90 Sek.";
        QTest::newRow("minutes") << 150.0 << "~3 Min.";
        QTest::newRow("hours") << 7200.0 << "~2 Std.";
        QTest::newRow("days") << 5.0 * 86400 << "~5 Tagen";
        QTest::newRow("years") << 3.2 * year << "~3 Jahren";
        QTest::newRow("99 years") << 99.0 * year << "~99 Jahren";
        // From 100 years on no number is shown, and infinity gives the same text.
        QTest::newRow("centuries") << 100.0 * year << "Jahrhunderten";
        QTest::newRow("beyond any number") << std::numeric_limits<double>::infinity()
                                           << "Jahrhunderten";
    }
    void guessingTimeText() {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        QCOMPARE(GuessingTimeText(seconds), shown);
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
        // HidePassword=1 starts the box in password mode, so the test can see the generated
        // password shown in the clear.
        open("[Settings]\nHidePassword=1\nHashMethod=" + method + "\n");
        QCOMPARE(control<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
        {
            ModalHandler handler([&](QWidget* modal) {
                auto* dialog = qobject_cast<frmGenerate*>(modal);
                // Any other modal is closed, so the trigger does not wait on it.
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
            // The handler lives only in this block, so later modals are not answered by it.
            control<QAction>("mnuExtrasGenerate")->trigger();
        }
        auto* password = control<QLineEdit>("txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QVERIFY(!control<QCheckBox>("chkHidePwd")->isChecked());
        // A random password has exactly count characters; a passphrase's length depends on its
        // words, so it is only checked for being non-empty.
        if (!passphrase)
            QCOMPARE(password->text().size(), count);
        QVERIFY(!password->text().isEmpty());
        auto* hash = control<QLineEdit>("txtEncrypted");
        QTRY_VERIFY_WITH_TIMEOUT(!hash->text().isEmpty(), 30000);
        // The hash must verify against the password now in the box, so it was made from the
        // generated password.
        QCOMPARE(VerifyPassword(exports, password->text().toUtf8(), hash->text().toLatin1()), 1);
        // Its strength shows as a typed password's would.
        QTRY_VERIFY(!password->accessibleDescription().isEmpty());
        QVERIFY(control<QLabel>("lblNote")->isVisible());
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
                // Whatever modal opens gets its Cancel button clicked.
                QTest::mouseClick(FindControl<QPushButton>(modal, "cmdCancel"), Qt::LeftButton);
            });
            control<QAction>("mnuExtrasGenerate")->trigger();
        }
        QCOMPARE(control<QLineEdit>("txtPassword")->text(), QStringLiteral("typed"));
        QCOMPARE(control<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
        // No hash was made either.
        QVERIFY(control<QLineEdit>("txtEncrypted")->text().isEmpty());
    }

    // Without a readable random source the dialog says so and makes nothing
    // (run in a child whose /dev/urandom reads as /dev/null).
    void unreadableRandomSourceIsAnError() {
        // The lambda runs in a child process and its return value comes back as status: 77 when
        // the random source could not be hidden, otherwise the number of kinds that were not
        // refused.
        const int status = RunInChild([] {
            if (!HideRandomSourceInThisChild())
                return 77;
            int failures = 0;
            for (const char* kind : {"optPassphrase", "optRandom"}) {
                frmGenerate dialog;
                dialog.show();
                FindControl<QRadioButton>(&dialog, QLatin1String(kind))->setChecked(true);
                MessageBoxCatcher boxes;
                QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdGenerate"),
                                  Qt::LeftButton);
                // Refused means a critical message naming the random source, no password, and the
                // dialog still open.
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
        // The dialog starts with passphrases, counted in words from 3 to 8.
        QCOMPARE(count->minimum(), 3);
        QCOMPARE(count->maximum(), 8);
        count->setValue(7);
        FindControl<QRadioButton>(&dialog, "optRandom")->setChecked(true);
        QCOMPARE(count->minimum(), 12);
        QCOMPARE(count->maximum(), 48);
        // The first switch to random shows 20, not the 7 set for passphrases.
        QCOMPARE(count->value(), 20);
        count->setValue(30);
        FindControl<QRadioButton>(&dialog, "optPassphrase")->setChecked(true);
        // Each kind gets back the last value set while it was shown.
        QCOMPARE(count->value(), 7);
        FindControl<QRadioButton>(&dialog, "optRandom")->setChecked(true);
        QCOMPARE(count->value(), 30);
    }

    // The dialog writes what the settings file's readers then use, only
    // for what the user changed, and shows odd stored values as a hash
    // would use them.
    void workFactorsAreWrittenWhereTheyAreRead_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<int>>("shown");  // bcrypt, yescrypt, SHA rounds
        QTest::addColumn<QList<int>>("chosen"); // 0: left as shown
        QTest::addColumn<QStringList>("written");
        QTest::newRow("nothing stored, all changed")
            << QByteArray() << QList<int>{10, 5, 5000} << QList<int>{12, 7, 20000}
            << QStringList{"12", "7", "20000"};
        QTest::newRow("untouched keys stay empty")
            << QByteArray() << QList<int>{10, 5, 5000} << QList<int>{11, 0, 0}
            << QStringList{"11", "", ""};
        QTest::newRow("stored values kept")
            << QByteArray("BcryptCost=12\nYescryptCost=3\nShaRounds=80000\n")
            << QList<int>{12, 3, 80000} << QList<int>{0, 0, 0}
            << QStringList{"12", "3", "80000"};
        // Stored 99 shows as 31 and 5 rounds as 1000; the unreadable abc shows 5 and, left
        // untouched, stays in the file as it was.
        QTest::newRow("out of range and not a number")
            << QByteArray("BcryptCost=99\nYescryptCost=abc\nShaRounds=5\n")
            << QList<int>{31, 5, 1000} << QList<int>{4, 0, 999999999}
            << QStringList{"4", "abc", "999999999"};
    }
    void workFactorsAreWrittenWhereTheyAreRead() {
        QFETCH(QByteArray, stored);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, written);
        QFile::remove(IniFile);
        writeFile(IniFile, "[Settings]\n" + stored);
        // The dialog reads the settings file as it is built, so the file is written before.
        frmWorkFactor dialog;
        const char* boxes[] = {"spnBcrypt", "spnYescrypt", "spnShaRounds"};
        for (int i = 0; i < 3; ++i) {
            auto* box = FindControl<QSpinBox>(&dialog, QLatin1String(boxes[i]));
            QCOMPARE(box->value(), shown[i]);
            // 0 leaves the box as shown, so the dialog must write nothing new for that key.
            if (chosen[i])
                box->setValue(chosen[i]);
        }
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // ReadSetting returns the stored text, empty for a key that was never written.
        QCOMPARE(ReadSetting(SettingKeys::BcryptCost), written[0]);
        QCOMPARE(ReadSetting(SettingKeys::YescryptCost), written[1]);
        QCOMPARE(ReadSetting(SettingKeys::ShaRounds), written[2]);
        // What the next hash uses: the dialog's values wherever it wrote one.
        const int expected[] = {chosen[0] ? chosen[0] : shown[0], chosen[1] ? chosen[1] : shown[1],
                                chosen[2] ? chosen[2] : shown[2]};
        const HashMethod methods[] = {HashMethod::Bcrypt, HashMethod::Yescrypt,
                                      HashMethod::SHA256};
        for (int i = 0; i < 3; ++i) {
            // Keys left empty or holding abc are skipped; only written numbers are compared with
            // what a hash would use.
            if (written[i].isEmpty() || written[i] == QLatin1String("abc"))
                continue;
            QCOMPARE(WorkFactorSetting(methods[i]), expected[i]);
        }
        // The SHA rounds setting applies to SHA-512 as to SHA-256.
        QCOMPARE(WorkFactorSetting(HashMethod::SHA512), WorkFactorSetting(HashMethod::SHA256));
    }

    void cancelledWorkFactorsWriteNothing() {
        QFile::remove(IniFile);
        writeFile(IniFile, "[Settings]\nBcryptCost=11\n");
        const QByteArray before = readFile(IniFile);
        frmWorkFactor dialog;
        FindControl<QSpinBox>(&dialog, "spnBcrypt")->setValue(14);
        FindControl<QSpinBox>(&dialog, "spnShaRounds")->setValue(9000);
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        // Compared byte for byte: Cancel must not rewrite the file at all.
        QCOMPARE(readFile(IniFile), before);
    }

    // Beside each value, the estimate of this machine for that value; a new
    // value gets its own.
    void checkTimesFollowTheValues() {
        // With no settings file the boxes start at 10, 5 and 5000.
        QFile::remove(IniFile);
        frmWorkFactor dialog;
        auto* bcrypt = FindControl<QLabel>(&dialog, "lblBcryptTime");
        auto* yescrypt = FindControl<QLabel>(&dialog, "lblYescryptTime");
        auto* rounds = FindControl<QLabel>(&dialog, "lblShaRoundsTime");
        // Each label must show exactly the text for the estimator's time for that method and
        // value.
        const auto expected = [](int method, int workFactor) {
            return CheckTimeText(EstimateHashCost(method, workFactor).seconds);
        };
        // The first estimate may arrive after the dialog is built, hence the polling.
        QTRY_COMPARE(bcrypt->text(), expected(PWFORGE_BCRYPT, 10));
        QCOMPARE(yescrypt->text(), expected(PWFORGE_YESCRYPT, 5));
        QCOMPARE(rounds->text(), expected(PWFORGE_SHA256, 5000));
        FindControl<QSpinBox>(&dialog, "spnBcrypt")->setValue(16);
        QTRY_COMPARE(bcrypt->text(), expected(PWFORGE_BCRYPT, 16));
        // Cost 16 is six doublings over cost 10, 64 times the work; more than 30 times leaves room
        // in the estimate.
        QVERIFY(EstimateHashCost(PWFORGE_BCRYPT, 16).seconds >
                EstimateHashCost(PWFORGE_BCRYPT, 10).seconds * 30);
        FindControl<QSpinBox>(&dialog, "spnShaRounds")->setValue(500000);
        QTRY_COMPARE(rounds->text(), expected(PWFORGE_SHA256, 500000));
    }

    void checkTimeText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        // Below a second times are whole milliseconds, 0.9994 s giving 999 ms; 1.54 s shows one
        // decimal, while 42.4 s shows whole seconds.
        QTest::newRow("under a millisecond") << 0.0001 << "< 1 ms";
        QTest::newRow("milliseconds") << 0.0524 << "52 ms";
        QTest::newRow("just under a second") << 0.9994 << "999 ms";
        QTest::newRow("seconds with a tenth") << 1.54 << "1.5 s";
        QTest::newRow("whole seconds") << 42.4 << "42 s";
    }
    void checkTimeText() {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        QCOMPARE(CheckTimeText(seconds), shown);
    }

    // "Hash-Verfahren > Arbeitsaufwand..." opens the dialog.
    void workFactorsFromTheMethodMenu() {
        open("[Settings]\n");
        auto* item = control<QAction>("mnuMethodWork");
        // The item must sit in the method submenu, not merely exist in the window.
        QVERIFY(control<QMenu>("mnuExtrasMethod")->actions().contains(item));
        bool opened = false;
        {
            ModalHandler handler([&](QWidget* modal) {
                // Cancel is clicked whatever dialog opened, so the trigger returns even when it is
                // the wrong one.
                opened = qobject_cast<frmWorkFactor*>(modal) != nullptr;
                QTest::mouseClick(FindControl<QPushButton>(modal, "cmdCancel"), Qt::LeftButton);
            });
            item->trigger();
        }
        QVERIFY(opened);
    }
};

// Creates the application object that widget tests need and runs each private slot, with init and
// cleanup around each one.
QTEST_MAIN(ChoosingTest)
#include "test_choosing.moc"
