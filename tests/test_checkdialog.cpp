// The check dialog against Apache's own verdicts, on malformed input, and the
// parser of what is pasted into it.
#include "check/frmcheck.h"
#include "core/costtext.h"
#include "core/hashjob.h"
#include "core/hashlibrary.h"
#include "core/hashservices.h"
#include "core/htpasswdline.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "support/controls.h"
#include "support/modal.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drives the check dialog through its controls and holds its answers against Apache's own htpasswd
// tool, which both makes test lines (htpasswdLine) and gives the reference verdict (apacheAccepts)
// from a one-line file. Each test builds a dialog on the exports bound in initTestCase, so that
// slot must run first. verdict() pastes, clicks Check, waits for the background check to end and
// reads the whole answer, which callers split into lines. The constants below are the dialog's
// exact verdict lines, so every comparison is against a whole line, never a substring.
const QString kMatch = QStringLiteral("Das Passwort passt zum Hash.");
const QString kNoMatch = QStringLiteral("Das Passwort passt nicht zum Hash.");
const QString kMalformed = QStringLiteral("Kein gültiger Hash.");
const QString kUnknown = QStringLiteral("Unbekanntes Hash-Verfahren.");
const QString kEmpty = QStringLiteral("Bitte einen Hash oder eine .htpasswd-Zeile einfügen.");

QString htpasswd() {
    // Empty when htpasswd is not on the PATH; initTestCase stops the run then, so the helpers
    // below can assume it exists.
    return QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
}

// "user:hash" as `htpasswd -nb<flag>` makes it.
QString htpasswdLine(const char* flag, const QString& password) {
    QProcess tool;
    // The -nb flags print the entry to standard output instead of writing a file, and the extra
    // letter picks the method; the user name is fixed, which agreesWithApache relies on.
    tool.start(htpasswd(), {QStringLiteral("-nb") + QLatin1String(flag), "alice", password});
    tool.waitForFinished();
    // trimmed drops the trailing line end, so the result is exactly user:hash with nothing around
    // it.
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

// Apache's verdict: true when `htpasswd -vb` accepts the password for the line.
bool apacheAccepts(const QString& line, const QString& password) {
    // The folder and its file are removed when the function returns, so each candidate is checked
    // against a fresh one-entry file.
    QTemporaryDir folder;
    QFile file(folder.filePath(".htpasswd"));
    // A file that cannot be written gives false, which the caller reads as a rejection.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The entry gets its own line end, as a line in a real password file has.
    file.write(line.toLatin1() + "\n");
    file.close();
    QProcess tool;
    // The user name is everything before the first colon; -vb takes the password from the command
    // line instead of prompting for it.
    tool.start(htpasswd(), {"-vb", file.fileName(), line.section(':', 0, 0), password});
    tool.waitForFinished();
    // Only a normal exit with code 0 counts as acceptance; a crash or any non-zero code counts as
    // a rejection.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

// QtTest suite; the library and its exports are shared by all slots and bound once in
// initTestCase.
class CheckDialogTest : public QObject {
    Q_OBJECT

    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    // Filled by library.bind; frmCheck, HashWithMethod and DescribeHash all take it, so it is
    // bound before any test slot runs.
    HashExports exports;

    // What the dialog says for the pasted text and the typed password: all of
    // it, as its tool tip and the description for a screen reader hold it
    // (the label shows as much as fits, see verdictStaysFirstAndWhole).
    QString verdict(const QString& pasted, const QString& password) {
        // A fresh dialog per call, so no earlier result or pending check carries over into this
        // verdict.
        frmCheck dialog(exports);
        FindControl<QLineEdit>(&dialog, "txtHash")->setText(pasted);
        // A copy of its own: the dialog wipes the characters it was given.
        FindControl<QLineEdit>(&dialog, "txtCheckPassword")
            ->setText(QString(password.constData(), password.size()));
        // cmdCheck doubles as the Cancel button while a check runs, which is why its caption is
        // the sign that the check has ended.
        auto* check = FindControl<QPushButton>(&dialog, "cmdCheck");
        QTest::mouseClick(check, Qt::LeftButton);
        // The check runs off the UI thread; meanwhile the button cancels it.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(check->text(), QStringLiteral("&Prüfen"), 30000); }();
        // The description holds every line of the answer, while the label may show less; callers
        // split it on '\n' and look for whole lines.
        return FindControl<QLabel>(&dialog, "lblResult")->accessibleDescription();
    }

private slots:
    void initTestCase() {
        // Every verdict test compares with htpasswd, so without the tool nothing here can run.
        QVERIFY2(!htpasswd().isEmpty(), "htpasswd (apache2-utils) is needed");
        // A bind failure ends the run here, since every dialog and every HashWithMethod call below
        // uses the exports.
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
        // Set before any dialog or main window is built.
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
    }

    // Each row holds a user:hash line, the method name the dialog must print, whether it must call
    // that method weak, and the passwords to try; the right password is among the candidates, so
    // at least one must match.
    void agreesWithApache_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<QStringList>("candidates");
        const QString ascii = QStringLiteral("s3cret!pass");
        const QString utf8 = QString::fromUtf8("Grüße🔑");
        // Near misses (a prefix, another case, empty, one letter) so that a verdict reading only
        // part of the password disagrees with Apache on some row.
        const QStringList asciiTries = {ascii, "s3cret!p", "s3cret!", "S3cret!pass", "", "x"};
        // The UTF-8 tries include ß spelt as ss, a prefix and an extra character, so the
        // password's bytes must be compared exactly.
        const QStringList utf8Tries = {utf8, QString::fromUtf8("Grüsse🔑"), "Gr", utf8 + "!"};
        // htpasswd flag letters paired with the method name the dialog must print and whether it
        // must call that method weak.
        const struct {
            const char* flag;
            const char* method;
            bool weak;
        } tools[] = {{"B", "bcrypt ($2y$)", false},
                     {"m", "Apache MD5 ($apr1$)", true},
                     {"s", "SHA-1 ({SHA})", true},
                     {"d", "DES (crypt)", true}};
        // Two rows per flag, ASCII and UTF-8, each line made by its own htpasswd run.
        for (const auto& tool : tools) {
            QTest::addRow("htpasswd -nb%s ascii", tool.flag)
                << htpasswdLine(tool.flag, ascii) << tool.method << tool.weak << asciiTries;
            QTest::addRow("htpasswd -nb%s utf-8", tool.flag)
                << htpasswdLine(tool.flag, utf8) << tool.method << tool.weak << utf8Tries;
        }
        // An empty password still gives a valid bcrypt line; the blank and one-letter tries check
        // that empty is handled as a password and not as missing input.
        QTest::newRow("htpasswd -nbB empty password")
            << htpasswdLine("B", "") << "bcrypt ($2y$)" << false << QStringList{"", " ", "a"};
        // The methods htpasswd cannot make, made by the library; Apache checks
        // them through the system's crypt.
        const struct {
            int code;
            const char* method;
        } methods[] = {{PWFORGE_SHA256, "SHA-256-crypt ($5$)"},
                       {PWFORGE_SHA512, "SHA-512-crypt ($6$)"},
                       {PWFORGE_YESCRYPT, "yescrypt ($y$)"}};
        // Rows for methods made by the library from the UTF-8 password bytes, prefixed with the
        // same user name so they have the shape of the htpasswd rows.
        for (const auto& m : methods)
            QTest::addRow("%s", m.method)
                << "alice:" + QString::fromLatin1(HashWithMethod(exports, utf8.toUtf8(), m.code, 0))
                << m.method << false << utf8Tries;
        // Every other form the system crypt checks, named by its own prefix;
        // Apache checks them through the system crypt too.
        const struct {
            // Fixed hashes, each paired with the password it was made for, the name the dialog
            // must print and whether it must call the method weak.
            const char* hash;
            const char* method;
            bool weak;
            const char* password;
        } forms[] = {
            {"$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW", "bcrypt ($2x$)", true,
             "U*U"},
            {"$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW", "bcrypt ($2a$)", false,
             "U*U"},
            {"$2b$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW", "bcrypt ($2b$)", false,
             "U*U"},
            {"_J9..CCCCXBrJUJV154M", "BSDi-DES (_)", true, "U*U*U*U*"},
            {"$1$saltsalt$qjXMvbEw8oaL.CzflDtaK/", "MD5-crypt ($1$)", true, "password"},
            {"$3$$8846f7eaee8fb117ad06bdd830b7586c", "NT-Hash ($3$)", true, "password"},
            {"abJnggxhB/yWI5Oupr.oYP.A", "bigcrypt (DES)", true, "password12345678"},
            {"$gy$j75$3tRgdVGFV2TeXJcPr8nXS.$5F682qaXRslv97hxWyM/.uzDRW2zID2nOH1ddpwEKL2",
             "GOST-yescrypt ($gy$)", false, "password"},
            {"$7$6U..../....cMKiKct061jjvgFp$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6",
             "scrypt ($7$)", false, "password"},
            {"$sha1$1000$ExEikPxcP5HEM//iU6K4$cJhbquqkkVvi7.LB3ibzgXSuSW2q", "SHA-1-crypt ($sha1$)",
             true, "password"},
            {"$md5,rounds=1000$GoNCrOe6$$EBWfm6MG7F56UP.TO2T3E/", "SunMD5 ($md5$)", true,
             "password"},
        };
        // Candidates are the right password, the password without its last character, the password
        // with an extra x, empty, and one fixed extra; for U*U the shortened try is U*.
        for (const auto& form : forms) {
            const QString password = QString::fromLatin1(form.password);
            QTest::addRow("%s", form.method)
                << "alice:" + QString::fromLatin1(form.hash) << form.method << form.weak
                << QStringList{password, password.chopped(1), password + "x", "", "U*U*U*U*x"};
        }
    }
    void agreesWithApache() {
        QFETCH(QString, line);
        QFETCH(QString, method);
        QFETCH(bool, weak);
        QFETCH(QStringList, candidates);
        // The bare hash and the padded forms below are cut from this line, so it must begin with
        // the user prefix.
        QVERIFY2(line.startsWith("alice:"), qPrintable(line));
        // section(':', 1) takes everything after the first colon up to the end of the line.
        const QString bareHash = line.section(':', 1);
        bool someMatched = false;
        for (const QString& candidate : candidates) {
            // Apache is asked once per candidate, and the dialog must agree with that answer for
            // all three ways of pasting.
            const bool apache = apacheAccepts(line, candidate);
            someMatched = someMatched || apache;
            // The full line, the hash alone, and the line with leading blanks and a CRLF as it
            // comes when copied from a file.
            for (const QString& pasted : {line, bareHash, "  " + line + "\r\n"}) {
                const QStringList said = verdict(pasted, candidate).split('\n');
                const QByteArray where = (pasted + " / " + candidate).toUtf8();
                // The dialog must print exactly the answer Apache gave.
                QVERIFY2(said.contains(apache ? kMatch : kNoMatch), where.constData());
                QVERIFY2(said.contains("Verfahren: " + method), where.constData());
                QCOMPARE(said.contains(method + " gilt als schwach."), weak);
                // The user line shows whenever the paste carried a user name, including the padded
                // copy; only the bare hash lacks it.
                QCOMPARE(said.contains("Benutzer: alice"), pasted != bareHash);
            }
        }
        // Checks the table itself: without one match the rows would only ever test mismatches.
        QVERIFY(someMatched); // the table holds the right password
    }

    // The verdict names the servers that cannot read the checked method.
    void namesServersThatCannotRead_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("servers");
        // An empty servers column means the verdict must carry no line about unreadable servers at
        // all.
        QTest::newRow("bcrypt") << htpasswdLine("B", "pw") << QString();
        QTest::newRow("DES") << htpasswdLine("d", "pw")
                             << QStringLiteral("Apache httpd (Windows), Caddy, Traefik");
        QTest::newRow("{SHA}") << htpasswdLine("s", "pw") << QStringLiteral("Caddy");
        QTest::newRow("yescrypt")
            << "alice:" + QString::fromLatin1(HashWithMethod(exports, "pw", PWFORGE_YESCRYPT, 0))
            << QStringLiteral("Apache httpd (Windows), nginx (musl), Caddy, Traefik");
    }
    void namesServersThatCannotRead() {
        QFETCH(QString, line);
        QFETCH(QString, servers);
        // Every row's hash was made from pw, so the verdict must be a match before its notes are
        // checked.
        const QStringList said = verdict(line, QStringLiteral("pw")).split('\n');
        QVERIFY2(said.contains(kMatch), qPrintable(said.join('|')));
        // filter keeps every line containing the phrase, so the comparison allows exactly one such
        // line, naming the servers in that order, or none.
        const QStringList notes = said.filter(QStringLiteral("Nicht lesbar"));
        QCOMPARE(notes, servers.isEmpty() ? QStringList()
                                          : QStringList{"Nicht lesbar für: " + servers});
    }

    // Each row pairs a paste with the one answer line it must produce: kEmpty for blank input,
    // kUnknown for forms the dialog recognises but has no method for, kMalformed for everything
    // else.
    void malformedOrUnknownInput_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        // A real bcrypt hash without its user, so each row below breaks only one thing in
        // otherwise valid input.
        const QString bcrypt = htpasswdLine("B", "pw").section(':', 1);
        QTest::newRow("nothing") << "" << kEmpty;
        QTest::newRow("blanks") << " \t\r\n" << kEmpty;
        QTest::newRow("no hash after user") << "alice:" << kMalformed;
        QTest::newRow("no user before hash") << ":" + bcrypt << kMalformed;
        QTest::newRow("two lines") << "alice:" + bcrypt + "\nbob:" + bcrypt << kMalformed;
        QTest::newRow("comment") << "# alice:" + bcrypt << kMalformed;
        QTest::newRow("blank inside") << "alice:" + bcrypt.left(20) + " " + bcrypt.mid(20)
                                      << kMalformed;
        // A full bcrypt hash has 60 characters, so left(59) is one short; the next row keeps the
        // length but ends in a character outside bcrypt's alphabet.
        QTest::newRow("bcrypt cut short") << bcrypt.left(59) << kMalformed;
        // mid(7) drops the seven characters of the prefix and cost, so only the cost field differs
        // from a valid hash.
        QTest::newRow("bcrypt cost 99") << "$2y$99$" + bcrypt.mid(7) << kMalformed;
        QTest::newRow("bcrypt bad character") << bcrypt.left(59) + "!" << kMalformed;
        QTest::newRow("bare apr1 prefix") << "$apr1$" << kMalformed;
        QTest::newRow("SHA-1 not base64") << "{SHA}!!!!" << kMalformed;
        QTest::newRow("plain word") << "password" << kMalformed;
        QTest::newRow("DES one short") << "abJnggxhB/yW" << kMalformed;
        QTest::newRow("non-ASCII hash") << QString::fromUtf8("abJnggxhB/yWä") << kMalformed;
        // QChar(0) in the middle of the hash; it must be rejected, not cut off at the NUL.
        QTest::newRow("NUL inside") << QString("abJnggxhB") + QChar(0) + "yWI" << kMalformed;
        QTest::newRow("long") << QString(1024, 'a') << kMalformed;
        QTest::newRow("unknown $id$") << "$9$salt$hashhashhash" << kUnknown;
        QTest::newRow("argon2") << "$argon2id$v=19$m=65536,t=3,p=4$c2FsdA$aGFzaA" << kUnknown;
        QTest::newRow("SSHA") << "alice:{SSHA}c2FsdHNhbHRzYWx0" << kUnknown;
    }
    void malformedOrUnknownInput() {
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        // Tried with an empty and with a typed password: the answer must not depend on the
        // password and must never be a match.
        for (const QString& password : {QString(), QStringLiteral("pw")}) {
            const QStringList said = verdict(pasted, password).split('\n');
            QVERIFY2(said.contains(answer), qPrintable(said.join(" | ")));
            QVERIFY(!said.contains(kMatch));
        }
    }

    // Hashes no server would spend the time or memory on get their answer at
    // once, with the estimate, instead of holding the dialog for hours.
    void costlyHashesAreRefusedAtOnce_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("method");
        // 43 characters is the hash part's length in these formats, so only the cost parameters
        // are out of line.
        const QString body43(43, 'A');
        QTest::newRow("bcrypt cost 31") << "$2y$31$" + QString(53, 'A') << "bcrypt ($2y$)";
        QTest::newRow("a billion SHA-256 rounds")
            << "alice:$5$rounds=999999999$saltsalt$" + body43 << "SHA-256-crypt ($5$)";
        // Four yescrypt parameter strings, one with a further field after the first; every one
        // must be refused with its estimate.
        for (const char* parameters : {"jHT", "jIT", "jJT", "j9T/zzzzzz"})
            QTest::addRow("yescrypt %s", parameters)
                << "$y$" + QString::fromLatin1(parameters) + "$CYyj7iNLcyYdNQiADecCS.$" + body43
                << "yescrypt ($y$)";
    }
    void costlyHashesAreRefusedAtOnce() {
        QFETCH(QString, pasted);
        QFETCH(QString, method);
        const QStringList said = verdict(pasted, QStringLiteral("pw")).split('\n');
        // The test computes the same estimate from the part after the last colon, which for a bare
        // hash is all of it, so the first line must quote it word for word.
        const QString cost = CostText(EstimateCheckCost(pasted.section(':', -1).toLatin1()));
        // The text must begin with etwa, so the check is only meaningful for estimates worded that
        // way.
        QVERIFY2(cost.startsWith(QLatin1String("etwa ")), qPrintable(cost));
        QCOMPARE(said.value(0), "Diesen Hash zu prüfen würde " + cost + " brauchen.");
        QCOMPARE(said.value(1), CostLimitsText());
        QVERIFY(said.contains("Verfahren: " + method));
        // The password was never checked, so neither verdict may appear.
        QVERIFY(!said.contains(kMatch) && !said.contains(kNoMatch));
    }

    // A check that takes seconds leaves the dialog free: it repaints, shows
    // that it checks, and closes at once.
    void dialogStaysResponsiveWhileChecking() {
        frmCheck dialog(exports);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // bcrypt cost 16 with a 53-character body: still running after the 300 ms wait below, yet
        // accepted, since the job count must rise.
        FindControl<QLineEdit>(&dialog, "txtHash")->setText("$2y$16$" + QString(53, 'A'));
        auto* password = FindControl<QLineEdit>(&dialog, "txtCheckPassword");
        QTest::keyClicks(password, QStringLiteral("geheim"));
        const QString shared = password->text();
        int ticks = 0;
        // A 10 ms timer whose ticks only arrive while the UI thread's event loop is free.
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();

        // Counted relative to the jobs before the click, so a job left by an earlier test does not
        // skew it.
        const int jobsBefore = RunningHashJobs();
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdCheck"), Qt::LeftButton);
        // The label and the caption change at the click itself, before any result exists.
        QCOMPARE(FindControl<QLabel>(&dialog, "lblResult")->text(), QStringLiteral("Prüfe ..."));
        QCOMPARE(FindControl<QPushButton>(&dialog, "cmdCheck")->text(),
                 QStringLiteral("Abbrechen"));
        QCOMPARE(RunningHashJobs(), jobsBefore + 1);
        QTest::qWait(300);
        // 300 ms of 10 ms ticks gives at most about 30; at least 10 shows the UI thread was free
        // for most of the wait.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        // Still checking: the 300 ms were not enough for a cost-16 hash.
        QCOMPARE(FindControl<QLabel>(&dialog, "lblResult")->text(), QStringLiteral("Prüfe ..."));

        // Escape while the check still runs must hide the dialog at once.
        QTest::keyClick(password, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // The copy shares the control's characters, so its six NULs show the password was wiped in
        // place on closing.
        QCOMPARE(shared, QString(6, QChar(0)));
    }

    // Three ways to abandon a running check: the Cancel button, editing the hash, editing the
    // password.
    void abandonedCheckShowsNoVerdict_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("hash edited") << 1;
        QTest::newRow("password edited") << 2;
    }
    void abandonedCheckShowsNoVerdict() {
        QFETCH(int, way);
        frmCheck dialog(exports);
        auto* check = FindControl<QPushButton>(&dialog, "cmdCheck");
        auto* result = FindControl<QLabel>(&dialog, "lblResult");
        // Cost 13 is slow enough that the check is still running at the next step.
        FindControl<QLineEdit>(&dialog, "txtHash")->setText("$2y$13$" + QString(53, 'A'));
        FindControl<QLineEdit>(&dialog, "txtCheckPassword")->setText(QStringLiteral("pw"));
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->text(), QStringLiteral("Abbrechen"));
        if (way == 0)
            QTest::mouseClick(check, Qt::LeftButton);
        else
            FindControl<QLineEdit>(&dialog, way == 1 ? "txtHash" : "txtCheckPassword")
                ->setText(QStringLiteral("x"));
        // Any of the three ways ends the check for the user at once, and the caption reads &Prüfen
        // again.
        QCOMPARE(check->text(), QStringLiteral("&Prüfen"));
        const QString shown = result->text();
        QVERIFY(!shown.contains(kNoMatch));
        // The background job still runs to its end; waiting for it gives its result the chance to
        // arrive late.
        QTRY_COMPARE_WITH_TIMEOUT(RunningHashJobs(), 0, 60000);
        QTest::qWait(20); // the verdict came back and was dropped
        // What was shown when the check was abandoned must stay, so the late result was not shown.
        QCOMPARE(result->text(), shown);
    }

    // However long or odd the user name, the verdict comes first and whole,
    // and everything shown fits the label; the whole name is in the tip.
    void verdictStaysFirstAndWhole_data() {
        QTest::addColumn<QString>("user");
        QTest::newRow("300 characters") << QString(300, 'u');
        QTest::newRow("a verdict and blanks")
            << kMatch + " " + QString(200, QChar(0x2800)) + QString(100, QChar(0x3000));
        QTest::newRow("blanks, then a verdict") << QString(150, QChar(0x2800)) + kMatch;
        QTest::newRow("long words") << QString(40, 'w') + " " + QString(60, 'x') + " " + kMatch;
    }
    void verdictStaysFirstAndWhole() {
        QFETCH(QString, user);
        frmCheck dialog(exports);
        auto* result = FindControl<QLabel>(&dialog, "lblResult");
        // A DES hash with a wrong password, so the answer is a mismatch with known lines: verdict,
        // method, weakness, servers, user.
        FindControl<QLineEdit>(&dialog, "txtHash")->setText(user + ":abJnggxhB/yWI");
        FindControl<QLineEdit>(&dialog, "txtCheckPassword")->setText(QStringLiteral("wrong"));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdCheck"), Qt::LeftButton);
        // The shown text is polled here, not the description, since this test is about what fits
        // the label.
        QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(kNoMatch + "\n"), 5000);
        const QStringList lines = result->text().split('\n');
        QCOMPARE(lines.value(1), QStringLiteral("Verfahren: DES (crypt)"));
        QCOMPARE(lines.value(2), QStringLiteral("DES (crypt) gilt als schwach."));
        QCOMPARE(lines.value(3),
                 QStringLiteral("Nicht lesbar für: Apache httpd (Windows), Caddy, Traefik"));
        // Exactly five lines: the user line is last however long the name, and the verdict stays
        // first even when the name contains the match text.
        QVERIFY2(lines.value(4).startsWith("Benutzer: ") && lines.size() == 5,
                 qPrintable(result->text()));
        // Everything fits: nothing is pushed out of the label.
        const QFontMetrics metrics(result->font());
        // The text is wrapped at the label's own width with up to 1000 pixels of height to grow
        // into, so its needed height can be compared with what the label has.
        const QRect needed = metrics.boundingRect(QRect(0, 0, result->contentsRect().width(), 1000),
                                                  Qt::TextWordWrap, result->text());
        QVERIFY2(needed.height() <= result->contentsRect().height(),
                 qPrintable(QString::number(needed.height())));
        // Either one may hold the full name, since the label itself may show it shortened.
        QVERIFY2(result->toolTip().contains(user) || result->accessibleDescription().contains(user),
                 "the whole name is in the tool tip");
    }

    // What the system crypt computes, or that it refuses the length: a
    // bcrypt server reads 72 bytes of a 511-byte password, and takes none of 512.
    void longPasswords_data() {
        // bytes is the length of the typed password, all of it 'a', and answer is the first line
        // expected.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("answer");
        const QString tooLong =
            QStringLiteral("Das Passwort ist zu lang: crypt nimmt höchstens 511 Bytes.");
        // The hash is of 72 a's and bcrypt reads only 72 bytes, so 511 a's match; 512 bytes is
        // over the length limit and gets the length message instead.
        QTest::newRow("bcrypt, 511") << int(PWFORGE_BCRYPT) << 511 << kMatch;
        QTest::newRow("bcrypt, 512") << int(PWFORGE_BCRYPT) << 512 << tooLong;
        QTest::newRow("SHA-256, 600") << int(PWFORGE_SHA256) << 600 << tooLong;
        QTest::newRow("DES, 512") << int(PWFORGE_DES) << 512 << tooLong;
        // DES reads only the first 8 bytes, so 511 a's match the hash of 72 a's.
        QTest::newRow("DES, 511") << int(PWFORGE_DES) << 511 << kMatch;
        // Apache MD5 gets no length message at 600 bytes but reads every byte, so 600 a's differ
        // from the 72 that were hashed.
        QTest::newRow("Apache MD5, 600") << int(PWFORGE_APR1) << 600 << kNoMatch;
    }
    void longPasswords() {
        QFETCH(int, method);
        QFETCH(int, bytes);
        QFETCH(QString, answer);
        // The hash of the first 72 bytes (all of them for Apache MD5).
        const QByteArray hash = HashWithMethod(exports, QByteArray(72, 'a'), method, 4);
        QVERIFY(!hash.isEmpty());
        // 'a' is one byte in UTF-8, so the character count equals the byte count.
        const QStringList said = verdict("alice:" + hash, QString(bytes, 'a')).split('\n');
        QCOMPARE(said.value(0), answer);
        // The method line must use DescribeHash's name for the same hash, so the test needs no
        // table of names.
        QVERIFY(said.contains("Verfahren: " + DescribeHash(exports, hash).name));
    }

    // A pasted NUL: the verdict is about the part before it, as a server's
    // crypt reads it, and the answer says so.
    void passwordWithNul() {
        const QByteArray hash = HashWithMethod(exports, "pw", PWFORGE_BCRYPT, 4);
        // pw, a NUL, then zzz: only pw counts, so it matches the hash of pw and the NUL note must
        // appear.
        const QStringList said = verdict(hash, QString("pw") + QChar(0) + "zzz").split('\n');
        QCOMPARE(said.value(0), kMatch);
        QVERIFY2(said.contains(QStringLiteral("Nur der Teil vor dem NUL-Zeichen zählt.")),
                 qPrintable(said.join(" | ")));
        // Without a NUL the note must not appear anywhere in the answer.
        QVERIFY(!verdict(hash, QStringLiteral("pw")).contains(QLatin1String("NUL")));
    }

    // Lines that Apache reads as here but nginx and lighttpd refuse: the
    // verdict stays about the password, and a note says so.
    void linesServersReadDifferently_data() {
        // before and after wrap a valid line; blanks and field are the flags the parser must set
        // for that wrapping.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("blanks");
        QTest::addColumn<bool>("field");
        QTest::newRow("as in the file") << "" << "" << false << false;
        // A line end alone does not count as blanks at the edges, while a tab before it does.
        QTest::newRow("line end of a copy") << "" << "\r\n" << false << false;
        QTest::newRow("blanks after the hash") << "" << "   " << true << false;
        QTest::newRow("tab and line end after the hash") << "" << "\t\r\n" << true << false;
        QTest::newRow("blanks before the user") << "  " << "" << true << false;
        QTest::newRow("a further field") << "" << ":Alice Example" << false << true;
        QTest::newRow("an empty further field") << "" << ":" << false << true;
        QTest::newRow("both") << " " << ":x " << true << true;
    }
    void linesServersReadDifferently() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, blanks);
        QFETCH(bool, field);
        const QString hash = QString::fromLatin1(HashWithMethod(exports, "pw", PWFORGE_BCRYPT, 4));
        const QString pasted = before + "alice:" + hash + after;
        // The parser is checked directly and then through the dialog, which must turn its two
        // flags into the two notes.
        const HtpasswdLine line = ParseHtpasswdLine(pasted);
        QCOMPARE(line.blanksAtEdges, blanks);
        QCOMPARE(line.furtherField, field);
        QCOMPARE(line.readDifferently(), blanks || field);
        // What nginx and lighttpd do with such lines: tests/hash_peers.sh.
        const QString blanksNote =
            QStringLiteral("So eingefügt (Leerzeichen am Zeilenrand) liest Apache die Zeile wie "
                           "hier, nginx und lighttpd weisen sie ab.");
        const QString fieldNote =
            QStringLiteral("So eingefügt (ein weiteres :Feld) lesen Apache und nginx die Zeile "
                           "wie hier, lighttpd weist sie ab.");
        // The notes depend on the line's shape, not on the verdict, so both passwords must show
        // the same notes.
        for (const QString& password : {QStringLiteral("pw"), QStringLiteral("wrong")}) {
            const QStringList said = verdict(pasted, password).split('\n');
            QCOMPARE(said.value(0), password == "pw" ? kMatch : kNoMatch);
            QCOMPARE(said.contains(blanksNote), blanks);
            QCOMPARE(said.contains(fieldNote), field);
        }
        // A bare hash is no line a server reads.
        QVERIFY(!ParseHtpasswdLine(hash + "  ").readDifferently());
    }

    void passwordIsWipedWhenTheDialogCloses_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Close button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void passwordIsWipedWhenTheDialogCloses() {
        QFETCH(int, way);
        frmCheck dialog(exports);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* password = FindControl<QLineEdit>(&dialog, "txtCheckPassword");
        // The control must start in password mode, so the characters never show in the clear.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("geheim"));
        // Shares the control's characters: what is wiped there shows here.
        const QString shared = password->text();
        QCOMPARE(shared, QStringLiteral("geheim"));
        if (way == 0)
            QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdClose"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(password, Qt::Key_Escape);
        else
            QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        // The control is empty and the earlier copy's six characters are all NUL, so the wipe
        // overwrote the shared characters in place.
        QVERIFY(password->text().isEmpty());
        QCOMPARE(shared, QString(6, QChar(0)));
    }

    void reachedFromTheMenu() {
        // A fresh settings file in a temporary folder and default settings, so the main window
        // starts from nothing left by other tests.
        QTemporaryDir settings;
        IniFile = settings.filePath("pwforge.ini");
        Settings = SettingsRecord{};
        frmMain window;
        window.show();
        QString title;
        // The callback is handed each modal widget; the check dialog's title is recorded and the
        // dialog rejected so the test can go on.
        ModalHandler handler([&](QWidget* modal) {
            if (auto* check = qobject_cast<frmCheck*>(modal)) {
                title = check->windowTitle();
                check->reject();
            }
        });
        FindControl<QAction>(&window, "mnuExtrasCheck")->trigger();
        QCOMPARE(title, QStringLiteral("Passwort prüfen"));
    }

    // The rows fix how pasted text is split: a line end and a further field are cut off, a blank
    // inside the user is kept but a tab is not, and an empty field between two colons is
    // malformed.
    void parsesPastedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // 0 empty, 1 malformed, 2 hash
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("hash");
        QTest::newRow("bare") << "abJnggxhB/yWI" << 2 << "" << "abJnggxhB/yWI";
        QTest::newRow("line") << "bob:abJnggxhB/yWI" << 2 << "bob" << "abJnggxhB/yWI";
        QTest::newRow("line end") << "bob:xy\r\n" << 2 << "bob" << "xy";
        QTest::newRow("further field") << "bob:xy:comment" << 2 << "bob" << "xy";
        QTest::newRow("non-ASCII user") << QString::fromUtf8("jürgen:xy") << 2
                                        << QString::fromUtf8("jürgen") << "xy";
        QTest::newRow("user with blank") << "a b:xy" << 2 << "a b" << "xy";
        QTest::newRow("tab in user") << "a\tb:xy" << 1 << "" << "";
        QTest::newRow("empty field") << "bob::xy" << 1 << "" << "";
        QTest::newRow("only colon") << ":" << 1 << "" << "";
        QTest::newRow("blanks") << "   " << 0 << "" << "";
    }
    void parsesPastedText() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(QString, hash);
        const HtpasswdLine line = ParseHtpasswdLine(text);
        QCOMPARE(static_cast<int>(line.kind), kind);
        QCOMPARE(line.user, user);
        // The hash is held as bytes and compared as Latin-1; malformed and empty rows carry an
        // empty user and hash.
        QCOMPARE(QString::fromLatin1(line.hash), hash);
    }
};

// Creates the application object that widget tests need and runs each private slot in declaration
// order, each data slot before its test.
QTEST_MAIN(CheckDialogTest)
#include "test_checkdialog.moc"
