// The hash method menu, the slow methods' hashes off the UI thread and the
// notes on what became of the input.
#include "core/costtext.h"
#include "core/hashjob.h"
#include "core/hashservices.h"
#include "core/hashlibrary.h"
#include "core/language.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Stored HashMethod values, in the same order as the menu items mnuMethod0 to mnuMethod5, so index
// i is both the item and its value. For example, index 2 is BCRYPT, which is why the "lower case"
// row expects 2.
const char* const kSettingValues[] = {"DES", "APR1", "BCRYPT", "SHA256", "SHA512", "YESCRYPT"};

} // namespace

// Drives one frmMain at a time through its named controls, over a settings file in a temporary
// folder. The hash library is bound separately, so that results can be checked without going
// through the window.
class MethodMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // There is only ever one window: open() and cleanup() reset it before anything else happens.
    std::unique_ptr<frmMain> window;
    // Loaded from the build folder's copy of the library. It is bound once for all cases in
    // initTestCase.
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    // Filled by library.bind(). matches() checks hashes against it, independently of the window
    // under test.
    HashExports exports;

    // Looks controls up by object name under the current window. Pointers taken before a window is
    // replaced belong to the old window, so each case fetches them again after open().
    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }
    // For example, index 3 looks up the action named "mnuMethod3".
    QAction* methodItem(int index) {
        return control<QAction>(QByteArray("mnuMethod" + QByteArray::number(index)).constData());
    }
    // The ticked item's index; -2 when more than one is ticked.
    int checkedMethod() {
        // -1 stays if no item is ticked. With items 1 and 4 ticked, checked goes from -1 to 1 at
        // i=1 and to -2 at i=4, and later items leave it at -2. Neither -1 nor -2 can equal an
        // expected index of 0 to 5.
        int checked = -1;
        for (int i = 0; i < 6; ++i)
            if (methodItem(i)->isChecked())
                checked = checked == -1 ? i : -2;
        return checked;
    }

    // A window over a settings file holding just `settings` (none for a null array).
    void open(const QByteArray& settings = QByteArray()) {
        // The old window goes before the settings file is replaced, so the two windows never
        // overlap.
        window.reset();
        QFile::remove(IniFile);
        // QByteArray() is null, so no file is written. A non-null empty array would write an empty
        // file, which is a different case.
        if (!settings.isNull())
            writeFile(IniFile, settings);
        // Clears the global settings record, so the new window's choices come from the file and
        // not from what an earlier case left behind.
        Settings = SettingsRecord{};
        window = std::make_unique<frmMain>();
        window->show();
        // Later checks depend on a shown window: the note label's geometry and visibility, and key
        // clicks.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The window shows the busy cursor while a hash it asked for is outstanding. The cases take
    // its absence as the sign that the result, or the decision to drop it, has arrived.
    bool busy() { return window->cursor().shape() == Qt::BusyCursor; }

    // The note's tip without the strength meter's part, which follows the
    // notes and which the password box carries as well.
    QString noteWithoutMeter() {
        // The tip is the notes, a newline, then the meter text. With tip "A\nB" and meter "B", the
        // meter is chopped to leave "A\n", then the newline goes to leave "A". With no notes the
        // tip equals the meter, and the result is empty.
        QString tip = control<QLabel>("lblNote")->accessibleDescription();
        const QString meter = control<QLineEdit>("txtPassword")->accessibleDescription();
        if (!meter.isEmpty() && tip.endsWith(meter))
            tip.chop(meter.size());
        if (tip.endsWith(QLatin1Char('\n')))
            tip.chop(1);
        return tip;
    }

    void enter(const QString& password, const QString& salt = QString()) {
        // The salt box is always overwritten, with an empty string by default, so no salt from an
        // earlier call carries over.
        control<QLineEdit>("txtPassword")->setText(password);
        control<QLineEdit>("txtSalt")->setText(salt);
        // Return in the password box is what starts the hash.
        QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Return);
    }

    // Enter, then wait for the window to show what came of it.
    QString hashFor(const QString& password, const QString& salt = QString()) {
        enter(password, salt);
        // QTRY_VERIFY returns from the function it is in when it fails. The lambda gives it a void
        // function, because hashFor itself returns a QString.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!busy(), 30000); }();
        return control<QLineEdit>("txtEncrypted")->text();
    }

    // Every hash job, abandoned ones too, has ended.
    void waitForHashJobs() { QTRY_COMPARE_WITH_TIMEOUT(RunningHashJobs(), 0, 60000); }

    bool matches(const QString& password, const QString& hash) {
        // The password is passed as UTF-8 and the hash as Latin-1. Only a result of 1 counts as a
        // match.
        return VerifyPassword(exports, password.toUtf8(), hash.toLatin1()) == 1;
    }

private slots:
    void initTestCase() {
        // Bound once for all cases. Every matches() call relies on it.
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
    }
    void init() {
        // Reset before each case, because missingExportEndsLikeMissingEntryPoint points AppPath at
        // another folder.
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
    }
    void cleanup() {
        // The window goes first. Jobs it abandoned must then end, so that RunningHashJobs() starts
        // at 0 in the next case.
        window.reset();
        waitForHashJobs();
    }

    void storedValueChoosesMethod_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("method");
        // Anything that does not name a method falls back to item 0, DES.
        QTest::newRow("no settings file") << QByteArray() << 0;
        QTest::newRow("no key") << QByteArray("[Settings]\nLanguage=Intern\n") << 0;
        QTest::newRow("empty") << QByteArray("[Settings]\nHashMethod=\n") << 0;
        QTest::newRow("unknown") << QByteArray("[Settings]\nHashMethod=MD4\n") << 0;
        // A digit is not taken as an item index.
        QTest::newRow("a number") << QByteArray("[Settings]\nHashMethod=2\n") << 0;
        // Both the key and the value are matched regardless of case.
        QTest::newRow("lower case") << QByteArray("[Settings]\nhashmethod=bcrypt\n") << 2;
        QTest::newRow("quoted") << QByteArray("[Settings]\nHashMethod=\"SHA512\"\n") << 4;
        // Each stored value selects the item at its own index.
        for (int i = 0; i < 6; ++i)
            QTest::newRow(kSettingValues[i])
                << QByteArray("[Settings]\nHashMethod=") + kSettingValues[i] + "\n"
                << i;
    }
    void storedValueChoosesMethod() {
        QFETCH(QByteArray, settings);
        QFETCH(int, method);
        open(settings);
        QCOMPARE(checkedMethod(), method);
        auto* salt = control<QLineEdit>("txtSalt");
        // Only DES takes a salt from the box. The other methods disable it and explain why in the
        // tip.
        QCOMPARE(salt->isEnabled(), method == 0);
        QCOMPARE(salt->toolTip().isEmpty(), method == 0);
    }

    void choiceTakesEffectAndIsRemembered() {
        open();
        auto* salt = control<QLineEdit>("txtSalt");
        // The order skips about, so each step changes the stored value from a different one.
        for (int i : {2, 5, 1, 3, 4, 0}) {
            methodItem(i)->trigger();
            QCOMPARE(checkedMethod(), i);
            // A default of "?" makes a missing key visible as a mismatch.
            QCOMPARE(ReadIni(IniFile, "Settings", "HashMethod", "?"),
                     QString::fromLatin1(kSettingValues[i]));
            QCOMPARE(salt->isEnabled(), i == 0);
            QCOMPARE(salt->toolTip(),
                     i == 0
                         ? QString()
                         : QStringLiteral(
                               "Dieses Verfahren wählt selbst ein zufälliges Salt voller Länge."));
        }
        methodItem(3)->trigger();
        // open() is not used here because it would delete the file the old window wrote.
        window.reset(); // a new window reads what the old one wrote
        window = std::make_unique<frmMain>();
        QCOMPARE(checkedMethod(), 3);
        QVERIFY(!control<QLineEdit>("txtSalt")->isEnabled());
    }

    void eachMethodMakesItsForm_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("length");
        // The length column is the full hash length, and -1 means the length is not checked. DES
        // is 2 salt characters plus 11. APR1 is 6 + 8 salt + 1 + 22 = 37.
        QTest::newRow("DES") << 0 << QByteArray() << "" << 13;
        QTest::newRow("APR1") << 1 << QByteArray() << "$apr1$" << 37;
        QTest::newRow("bcrypt default cost 10") << 2 << QByteArray() << "$2y$10$" << 60;
        QTest::newRow("bcrypt cost from settings")
            << 2 << QByteArray("BcryptCost=5") << "$2y$05$" << 60;
        // Cost 0 is raised to the lowest cost, 4. A cost that is not a number falls back to 10.
        QTest::newRow("bcrypt cost clamped up")
            << 2 << QByteArray("BcryptCost=0") << "$2y$04$" << 60;
        QTest::newRow("bcrypt cost not a number")
            << 2 << QByteArray("BcryptCost=high") << "$2y$10$" << 60;
        QTest::newRow("SHA-256 default rounds") << 3 << QByteArray() << "$5$" << 63;
        // 15 characters of prefix, 16 of salt, a '$' and 43 of hash make 75. Without a rounds
        // field it is 3 + 16 + 1 + 43 = 63.
        QTest::newRow("SHA-256 rounds from settings")
            << 3 << QByteArray("ShaRounds=6000") << "$5$rounds=6000$" << 75;
        // 10 rounds are raised to 1000. That gives 15 + 16 + 1 + 86 = 118 characters.
        QTest::newRow("SHA-512 rounds clamped up")
            << 4 << QByteArray("ShaRounds=10") << "$6$rounds=1000$" << 118;
        QTest::newRow("yescrypt") << 5 << QByteArray() << "$y$" << -1;
        QTest::newRow("yescrypt cost from settings")
            << 5 << QByteArray("YescryptCost=1") << "$y$" << -1;
    }
    void eachMethodMakesItsForm() {
        QFETCH(int, method);
        QFETCH(QByteArray, settings);
        QFETCH(QString, prefix);
        QFETCH(int, length);
        // The row's extra settings line goes into the same [Settings] section after HashMethod.
        open("[Settings]\nHashMethod=" + QByteArray(kSettingValues[method]) + "\n" + settings +
             "\n");
        // Non-ASCII characters make the UTF-8 encoding matter for both hashing and checking.
        const QString password = QString::fromUtf8("Grüße, Welt");
        const QString first = hashFor(password);
        QVERIFY2(first.startsWith(prefix), qPrintable(first));
        if (length > 0)
            QCOMPARE(first.size(), length);
        QVERIFY2(matches(password, first), qPrintable(first));
        // In UTF-8, "Grüße," is already 8 bytes (ü and ß take 2 bytes each). DES counts only those
        // 8, so the password with "!" added matches a DES hash too.
        QVERIFY(!matches(QStringLiteral("Grüße, Welt!"), first) || method == 0);
        // Two hashes of the same password must differ for the salted methods. DES is left out of
        // this check.
        if (method != 0)
            QVERIFY2(hashFor(password) != first, "every hash gets a fresh salt");
    }

    void yescryptCostChangesTheHash() {
        open("[Settings]\nHashMethod=YESCRYPT\nYescryptCost=3\n");
        // Each open() rewrites the settings, so the two hashes differ only in YescryptCost.
        const QString low = hashFor(QStringLiteral("pw"));
        open("[Settings]\nHashMethod=YESCRYPT\nYescryptCost=11\n");
        const QString high = hashFor(QStringLiteral("pw"));
        // The parameter field after "$y$" encodes the cost.
        QVERIFY2(low.section('$', 2, 2) != high.section('$', 2, 2), qPrintable(low + " " + high));
        QVERIFY(matches(QStringLiteral("pw"), low) && matches(QStringLiteral("pw"), high));
    }

    void windowKeepsWorkingWhileBcryptRuns() {
        // Cost 12 keeps the job running long enough to watch the window during it.
        open("[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n");
        // The 1 ms timer counts turns of the event loop. More than 20 turns during the hash shows
        // the UI thread was not blocked.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();

        // The strength meter's estimate of the typed password is a job too: done first.
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("geheim"));
        // Without this wait, the meter's job could still be counted in the checks below.
        QTRY_COMPARE(RunningHashJobs(), 0);
        enter(QStringLiteral("geheim"));
        QVERIFY(busy());
        QVERIFY(control<QLineEdit>("txtEncrypted")->text().isEmpty());
        // Exactly one job: the hash for this Enter.
        QCOMPARE(RunningHashJobs(), 1);
        // A second Enter and a click on the button start nothing new.
        QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Return);
        QTest::mouseClick(control<QWidget>("cmdEncrypt"), Qt::LeftButton);
        // Still one job, so the second request was not queued behind the first.
        QCOMPARE(RunningHashJobs(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(!busy(), 30000);
        QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        const QString hash = control<QLineEdit>("txtEncrypted")->text();
        QVERIFY2(hash.startsWith("$2y$12$") && matches("geheim", hash), qPrintable(hash));
        waitForHashJobs();
        // Gives any late result time to arrive. The shown hash must not be replaced.
        QTest::qWait(20);
        QCOMPARE(control<QLineEdit>("txtEncrypted")->text(), hash);
    }

    // Work factors inside the documented ranges that no server would spend:
    // refused at once with the value to lower and the time it would take.
    void tooCostlyWorkFactorsAreRefused_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("setting");
        // The setting column is the text the message must contain.
        QTest::newRow("bcrypt cost 31") << QByteArray("HashMethod=BCRYPT\nBcryptCost=31") << 2
                                        << "BcryptCost=31";
        // A 20-digit cost does not overflow into something small. It is reported as the highest
        // cost, 31, and that is the value both the message and the estimate use.
        QTest::newRow("bcrypt cost of 20 digits, the range's end")
            << QByteArray("HashMethod=BCRYPT\nBcryptCost=99999999999999999999") << 2
            << "BcryptCost=31";
        QTest::newRow("SHA-256, a billion rounds")
            << QByteArray("HashMethod=SHA256\nShaRounds=999999999") << 3 << "ShaRounds=999999999";
        QTest::newRow("SHA-512, a billion rounds")
            << QByteArray("HashMethod=SHA512\nShaRounds=999999999") << 4 << "ShaRounds=999999999";
    }
    // Refusal happens before any job starts, so nothing runs and the result box stays empty.
    void tooCostlyWorkFactorsAreRefused() {
        QFETCH(QByteArray, settings);
        QFETCH(int, method);
        QFETCH(QString, setting);
        open("[Settings]\n" + settings + "\n");
        // The strength meter's estimate of the typed password is a job too: done first.
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("geheim"));
        QTRY_COMPARE(RunningHashJobs(), 0);
        // Catches the message box, so the case can read its text instead of waiting on it.
        MessageBoxCatcher boxes;
        enter(QStringLiteral("geheim"));
        QTRY_VERIFY_WITH_TIMEOUT(boxes.message.shown, 10000);
        // For example, "ShaRounds=999999999" gives 999999999 for method 3. CostText is built from
        // the same functions the window uses, so the two texts match.
        const QString cost = CostText(EstimateHashCost(method, setting.section('=', 1).toInt()));
        // The trailing space keeps "BcryptCost=3" from matching "BcryptCost=31". "etwa" shows the
        // time is given as an estimate.
        QVERIFY2(boxes.message.text.contains(setting + QLatin1Char(' ')) &&
                     boxes.message.text.contains(cost) && cost.contains(QLatin1String("etwa")),
                 qPrintable(boxes.message.text));
        QVERIFY(!busy());
        QVERIFY(control<QLineEdit>("txtEncrypted")->text().isEmpty());
        QCOMPARE(RunningHashJobs(), 0);
    }

    // A slow hash never holds up the next request: switching to DES and
    // pressing Enter gives its hash at once while the abandoned one runs on.
    void newRequestAbandonsTheRunningOne() {
        // Cost 16 keeps the first job running through the whole case.
        open("[Settings]\nHashMethod=BCRYPT\nBcryptCost=16\n");
        auto* result = control<QLineEdit>("txtEncrypted");
        enter(QStringLiteral("first"));
        QVERIFY(busy());
        methodItem(0)->trigger();
        // Choosing another method clears the busy state at once, without waiting for the running
        // job.
        QVERIFY(!busy());
        const QString des = hashFor(QStringLiteral("second"), QStringLiteral("ab"));
        // The abandoned hash, once the strength meter's short estimates are done.
        QTRY_COMPARE(RunningHashJobs(), 1);
        // A DES hash starts with its two-character salt: "ab" plus 11 characters makes 13.
        QVERIFY2(des.startsWith("ab") && des.size() == 13 && matches("second", des),
                 qPrintable(des));
        // And again with a slow method: a fresh job, not a queue behind the old one.
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("third"));
        methodItem(1)->trigger();
        QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Return);
        // The APR1 result arrives while bcrypt is still running (checked next), so it was not
        // queued behind it.
        QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith("$apr1$"), 2000);
        QVERIFY(RunningHashJobs() >= 1);
        QVERIFY(matches("third", result->text()));
        const QString shown = result->text();
        waitForHashJobs();
        QTest::qWait(20); // the abandoned bcrypt hash came back and was dropped
        // The abandoned bcrypt result finished last but did not overwrite the APR1 hash.
        QCOMPARE(result->text(), shown);
    }

    void resultOfAChangedInputIsDropped_data() {
        QTest::addColumn<bool>("changeMethod");
        QTest::newRow("password changed") << false;
        QTest::newRow("method changed") << true;
    }
    void resultOfAChangedInputIsDropped() {
        QFETCH(bool, changeMethod);
        open("[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n");
        auto* result = control<QLineEdit>("txtEncrypted");
        enter(QStringLiteral("first"));
        QVERIFY(busy());
        // Index 4 switches to SHA-512 while the bcrypt job runs.
        if (changeMethod)
            methodItem(4)->trigger();
        else
            control<QLineEdit>("txtPassword")->setText(QStringLiteral("second"));
        // Busy ends when the input changes. The old result must then find the box still empty.
        QTRY_VERIFY_WITH_TIMEOUT(!busy(), 30000);
        waitForHashJobs();
        QTest::qWait(20);
        QVERIFY2(result->text().isEmpty(), qPrintable(result->text()));

        // The next Enter hashes what the window shows now.
        QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!busy(), 30000);
        const QString shownPassword = control<QLineEdit>("txtPassword")->text();
        // The new Enter uses the current inputs: a "$6$" hash after the method change, or a bcrypt
        // hash of "second".
        QVERIFY(result->text().startsWith(changeMethod ? "$6$" : "$2y$"));
        QVERIFY(matches(shownPassword, result->text()));
    }

    void closingWhileAHashRunsIsSafe() {
        open("[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n");
        enter(QStringLiteral("geheim"));
        QVERIFY(busy());
        // Closing is not refused or delayed by the running job.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        window.reset();
        waitForHashJobs();
        QTest::qWait(20); // the finished hash finds no window, and nothing breaks
    }

    void escapeWhileAHashRunsEnds() {
        open("[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n");
        // The status RunUntilExit returns must be 0: Escape ends the program normally even while a
        // hash is running.
        const int status = RunUntilExit([this] {
            enter(QStringLiteral("geheim"));
            QVERIFY(busy());
            QTest::keyClick(control<QWidget>("txtPassword"), Qt::Key_Escape);
        });
        QCOMPARE(status, 0);
        QVERIFY(!window->isVisible());
        window.reset();
        waitForHashJobs();
        QTest::qWait(20); // the finished hash finds no window, and nothing breaks
    }

    void notesOnTheInput_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("note");
        const QString des8 = QStringLiteral("Nur die ersten 8 Bytes zählen.");
        const QString split = QStringLiteral("Nur 8 Bytes zählen; ein Zeichen wurde geteilt.");
        const QString salt = QStringLiteral("Salt-Zeichen zufällig ersetzt.");
        const QByteArray bcrypt("HashMethod=BCRYPT\nBcryptCost=4");
        // The note column is the expected notes, with "" meaning none.
        QTest::newRow("DES, 8 bytes") << QByteArray() << "12345678"
                                      << "ab"
                                      << "";
        QTest::newRow("DES, 9 bytes") << QByteArray() << "123456789"
                                      << "ab" << des8;
        // "1234567ä" is 9 bytes. The 8-byte cut falls inside the 2-byte ä, so the note says a
        // character was split. With "12345678ä" the cut falls just before ä, giving the plain
        // note.
        QTest::newRow("DES, cut inside ä") << QByteArray() << "1234567ä"
                                           << "ab" << split;
        QTest::newRow("DES, cut before ä") << QByteArray() << "12345678ä"
                                           << "ab" << des8;
        // 6 digits plus a 4-byte emoji: the cut at byte 8 falls inside the emoji.
        QTest::newRow("DES, cut inside emoji") << QByteArray() << "123456🔑"
                                               << "ab" << split;
        // A one-character or space-padded salt gets no note. A salt holding characters outside the
        // DES salt alphabet gets the note that they were replaced.
        QTest::newRow("DES, salt drawn for missing") << QByteArray() << "pw"
                                                     << "a"
                                                     << "";
        QTest::newRow("DES, salt with spaces") << QByteArray() << "pw"
                                               << " a"
                                               << "";
        QTest::newRow("DES, foreign salt") << QByteArray() << "pw"
                                           << "a-" << salt;
        QTest::newRow("DES, hash sign") << QByteArray() << "pw"
                                        << "#1" << salt;
        // Both notes, joined by a space, in the order password first, then salt.
        QTest::newRow("DES, long and foreign salt") << QByteArray() << "123456789"
                                                    << "ä" << des8 + " " + salt;
        QTest::newRow("bcrypt, 72 bytes") << bcrypt << QString(72, 'x') << ""
                                          << "";
        QTest::newRow("bcrypt, 73 bytes") << bcrypt << QString(73, 'x') << ""
                                          << "Nur die ersten 72 Bytes zählen.";
        // Each method's note names its own limit.
        QTest::newRow("bcrypt, cut inside ä") << bcrypt << QString(71, 'a') + "ä" << ""
                                              << "Nur 72 Bytes zählen; ein Zeichen wurde geteilt.";
        const QString nul = QStringLiteral("Nur der Teil vor dem NUL-Zeichen zählt.");
        QTest::newRow("DES, NUL") << QByteArray() << QString("pw") + QChar(0) + "zzz"
                                  << "ab" << nul;
        // The NUL sits after byte 9, outside the 8 counted bytes, so only the length note appears.
        QTest::newRow("DES, NUL after 8 bytes")
            << QByteArray() << QString("123456789") + QChar(0) + "z"
            << "ab" << des8;
        QTest::newRow("bcrypt, NUL") << bcrypt << QString("pw") + QChar(0) + "zzz"
                                     << "" << nul;
        QTest::newRow("SHA-256, NUL first")
            << QByteArray("HashMethod=SHA256") << QChar(0) + QString("x") << "" << nul;
        // 300 bytes is under the 512-byte limit and SHA-512 cuts nothing, so there is no note.
        QTest::newRow("SHA-512, 300 bytes")
            << QByteArray("HashMethod=SHA512") << QString(300, 'x') << ""
            << "";
    }
    void notesOnTheInput() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(QString, note);
        open("[Settings]\n" + settings + "\n");
        auto* lblNote = control<QLabel>("lblNote");
        // The label has a fixed size, so the text shown must be fitted to it.
        QCOMPARE(lblNote->geometry(), QRect(9, 90, 148, 25));
        QCOMPARE(lblNote->textFormat(), Qt::PlainText);
        QVERIFY(lblNote->wordWrap());
        QVERIFY(lblNote->isHidden());

        // "-x" is not a valid DES salt and the password is 9 bytes, so this leaves notes that the
        // next hash must replace or clear.
        hashFor(QStringLiteral("123456789"), QStringLiteral("-x")); // a note to replace
        QVERIFY(!hashFor(password, salt).isEmpty());
        // The strength meter's verdict follows the notes (its own part, read
        // from the password box, which screen readers hear it with).
        auto* box = control<QLineEdit>("txtPassword");
        QTRY_VERIFY(!box->accessibleDescription().isEmpty());
        const QString meter = box->accessibleDescription();
        const QString meterNote = meter.section('\n', 0, 0);
        // The one-line text the label starts from: the notes, then the first line of the meter
        // text.
        const QString whole = note.isEmpty() ? meterNote : note + ' ' + meterNote;
        // The whole note is the tip; the label shows as much as two lines hold.
        QCOMPARE(lblNote->accessibleDescription(), note.isEmpty() ? meter : note + '\n' + meter);
        const QString shown = lblNote->text();
        // The meter's verdict gives way to the notes when both do not fit.
        QVERIFY2(shown == whole || (!note.isEmpty() && shown == note) ||
                     (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))),
                 qPrintable(shown));
        // size() - 1 leaves room for the ellipsis, so whatever is shown never departs from the
        // notes.
        QVERIFY2(shown.startsWith(note.left(shown.size() - 1)), qPrintable(shown));
        const QFontMetrics metrics(lblNote->font());
        // Measured with word wrap at the label's width of 148, the shown text must fit in two
        // lines.
        const QRect needed = metrics.boundingRect(QRect(0, 0, 148, 1000), Qt::TextWordWrap, shown);
        QVERIFY2(needed.height() <= 2 * metrics.lineSpacing(), qPrintable(shown));
        QVERIFY(lblNote->isVisible());
    }

    // The system crypt takes no password of 512 bytes or more: no hash, and
    // a note that says why, instead of an empty box.
    void tooLongPasswordsGetANote_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<QString>("note");
        const QString tooLong = QStringLiteral("Zu lang: höchstens 511 Bytes.");
        const QByteArray bcrypt("HashMethod=BCRYPT\nBcryptCost=4");
        // 511 bytes is still hashed, with bcrypt's 72-byte note. From 512 bytes on, these methods
        // give no hash.
        QTest::newRow("bcrypt, 511") << bcrypt << 511 << true << "Nur die ersten 72 Bytes zählen.";
        QTest::newRow("bcrypt, 512") << bcrypt << 512 << false << tooLong;
        QTest::newRow("SHA-512, 512") << QByteArray("HashMethod=SHA512") << 512 << false << tooLong;
        QTest::newRow("yescrypt, 1000")
            << QByteArray("HashMethod=YESCRYPT\nYescryptCost=1") << 1000 << false << tooLong;
        // APR1 takes 1000 bytes: it is hashed, and there is no note.
        QTest::newRow("Apache MD5, 1000") << QByteArray("HashMethod=APR1") << 1000 << true << "";
    }
    void tooLongPasswordsGetANote() {
        QFETCH(QByteArray, settings);
        QFETCH(int, bytes);
        QFETCH(bool, hashed);
        QFETCH(QString, note);
        open("[Settings]\n" + settings + "\n");
        const QString password(bytes, 'p');
        const QString hash = hashFor(password);
        // Compares whether there is a hash at all, not what it contains.
        QCOMPARE(!hash.isEmpty(), hashed);
        if (hashed)
            QVERIFY(matches(password, hash));
        QCOMPARE(noteWithoutMeter(), note);
    }

    // What is hashed is what the note says: the part before the NUL.
    void passwordWithNulIsHashedAsTheNoteSays_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("DES") << QByteArray();
        QTest::newRow("bcrypt") << QByteArray("HashMethod=BCRYPT\nBcryptCost=4");
        QTest::newRow("Apache MD5") << QByteArray("HashMethod=APR1");
    }
    void passwordWithNulIsHashedAsTheNoteSays() {
        QFETCH(QByteArray, settings);
        open("[Settings]\n" + settings + "\n");
        // The hash must match "pw" alone, so the bytes after the NUL were never hashed.
        const QString hash = hashFor(QString("pw") + QChar(0) + "zzz", QStringLiteral("ab"));
        QVERIFY2(matches(QStringLiteral("pw"), hash), qPrintable(hash));
        QCOMPARE(noteWithoutMeter(),
                 QStringLiteral("Nur der Teil vor dem NUL-Zeichen zählt."));
    }

    void notesFollowTheLanguage() {
        open();
        hashFor(QStringLiteral("123456789"), QStringLiteral("ab"));
        QAction* english = nullptr;
        // The language item is found by its caption, since this case does not depend on its object
        // name.
        for (QAction* item : window->findChildren<QAction*>())
            if (item->text() == QLatin1String("English"))
                english = item;
        QVERIFY(english);
        english->trigger();
        // The strength meter's verdict follows the note, once it is estimated.
        QTRY_VERIFY2(control<QLabel>("lblNote")->text().startsWith(
                     QStringLiteral("Only the first 8 bytes count. ")),
                 qPrintable(control<QLabel>("lblNote")->text()));
        QCOMPARE(methodItem(2)->text(), QStringLiteral("&bcrypt ($2y$)"));
        QCOMPARE(control<QAction>("mnuExtrasCheck")->text(),
                 QStringLiteral("&Check a password..."));
    }

    // Each item's tool tip names the servers that cannot read its hashes,
    // in the language chosen; a method every server reads has none.
    void toolTipsNameServersThatCannotRead_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        const QString windowsApache = QStringLiteral("Apache httpd (Windows), ");
        QTest::newRow("DES") << 0 << "Nicht lesbar für: " + windowsApache + "Caddy, Traefik"
                             << "Not read by: " + windowsApache + "Caddy, Traefik";
        QTest::newRow("APR1") << 1 << QStringLiteral("Nicht lesbar für: Caddy")
                              << QStringLiteral("Not read by: Caddy");
        QTest::newRow("bcrypt") << 2 << QString() << QString();
        QTest::newRow("SHA-256") << 3 << "Nicht lesbar für: " + windowsApache + "Caddy, Traefik"
                                 << "Not read by: " + windowsApache + "Caddy, Traefik";
        QTest::newRow("yescrypt")
            << 5 << "Nicht lesbar für: " + windowsApache + "nginx (musl), Caddy, Traefik"
            << "Not read by: " + windowsApache + "nginx (musl), Caddy, Traefik";
    }
    void toolTipsNameServersThatCannotRead() {
        QFETCH(int, index);
        QFETCH(QString, german);
        QFETCH(QString, english);
        // Language is global state that outlives the window, and every row ends in English.
        LoadLanguage(QString()); // the German built-in texts, whatever a row before chose
        open();
        QVERIFY(control<QMenu>("mnuExtrasMethod")->toolTipsVisible());
        // An action without a tool tip of its own reports its text.
        const auto shown = [&] {
            const QString tip = methodItem(index)->toolTip();
            // QAction reports its text as the tool tip when none is set. The comparison maps that
            // case to empty, which is how the bcrypt row expects it.
            return tip == methodItem(index)->iconText() ? QString() : tip;
        };
        QCOMPARE(shown(), german);
        for (QAction* item : window->findChildren<QAction*>())
            if (item->text() == QLatin1String("English"))
                item->trigger();
        QCOMPARE(shown(), english);
    }

    // In every shipped language each note names its method's own limit and
    // fits the label's two lines whole.
    void notesNameTheirLimitInEveryLanguage() {
        // Cost 4 keeps every bcrypt hash in the loop fast.
        open("[Settings]\nBcryptCost=4\n");
        const QList<QAction*> languages = control<QMenu>("mnuExtrasLanguage")->actions();
        // The menu must offer at least 13 languages.
        QVERIFY(languages.size() >= 13);
        const struct {
            int method;
            QString password;
            const char* limit;
        } cases[] = {{0, QStringLiteral("1234567ä"), "8"},
                     {2, QString(71, 'a') + QStringLiteral("ä"), "72"},
                     {2, QString(600, 'a'), "511"},
                     {2, QString("pw") + QChar(0) + "x", ""}};
        auto* note = control<QLabel>("lblNote");
        for (QAction* language : languages) {
            language->trigger();
            QStringList seen;
            for (const auto& c : cases) {
                methodItem(c.method)->trigger();
                hashFor(c.password, QStringLiteral("ab"));
                // The strength meter's part follows the note, cut first if need be.
                const QString whole = noteWithoutMeter();
                // Used as the failure message, so it names the language and the note.
                const QByteArray where = (language->text() + ": " + whole).toUtf8();
                QVERIFY2(!whole.isEmpty() && note->text().startsWith(whole), where.constData());
                QVERIFY2(whole.contains(QLatin1String(c.limit)), where.constData());
                // Within one language the four notes must all differ.
                QVERIFY2(!seen.contains(whole), where.constData());
                seen << whole;
            }
        }
    }

    void missingExportEndsLikeMissingEntryPoint() {
        QTemporaryDir folder;
        // A library lacking the expected export, copied under the name the program loads.
        QVERIFY(
            QFile::copy(QStringLiteral(NO_ENTRY_POINT_LIBRARY), folder.filePath("libpwforge.so")));
        // Takes effect only for this case: init() sets AppPath again before the next one.
        AppPath = folder.path() + QLatin1Char('/');
        open("[Settings]\nHashMethod=BCRYPT\n");
        MessageBoxCatcher boxes;
        // The program ends with status 1, and its message names both the missing pwforge_ symbol
        // and the library file.
        QCOMPARE(RunUntilExit([this] { enter(QStringLiteral("password")); }), 1);
        QVERIFY2(boxes.message.text.contains(QLatin1String(" pwforge_")) &&
                     boxes.message.text.contains(folder.filePath("libpwforge.so")),
                 qPrintable(boxes.message.text));
    }
};

// QTEST_MAIN rather than the guiless form, because the cases open real windows.
QTEST_MAIN(MethodMenuTest)
#include "test_methodmenu.moc"
