// pwforge-passwd on its own: typing at a terminal, concurrent runs, full
// disks, FIFOs and devices, owners and links, the listing and the audit, the
// library beside the executable, and agreement with the file model the
// password-file window saves through.
#include "support/programrun.h"
#include "support/testfiles.h"

#include "core/passwordfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString kTool = QStringLiteral(PWFORGE_PROGRAM_DIR "pwforge-passwd");

const QByteArray kAlice = "alice:$apr1$RkSbYyQu$o8IASwHQiJPI5pV/z6Rcj1"; // alicepw
const QByteArray kBob = "bob:s0o.HWD8J/tlc";                             // bobpw

using Run = ProgramRun;

Run run(const QStringList& arguments, const QByteArray& input = {},
        const QString& program = kTool) {
    return RunProgram(program, arguments, input);
}

bool verifies(const QString& path, const QString& user, const QString& password) {
    return run({QStringLiteral("-vb"), path, user, password}).exitCode == 0;
}

// The tool at a terminal of its own: its side of a pseudo-terminal is its
// standard input, output and error, and its controlling terminal, so Ctrl-C
// typed there reaches it as SIGINT. QProcess starts and reaps it (Qt's own
// child handling would take the exit status of a child forked here).
class TerminalRun {
public:
    explicit TerminalRun(const QStringList& arguments) {
        int terminal = -1;
        if (openpty(&master_, &terminal, nullptr, nullptr, nullptr) != 0)
            return;
        process_.setChildProcessModifier([terminal] {
            setsid();
            ioctl(terminal, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd)
                dup2(terminal, fd);
        });
        process_.start(kTool, arguments);
        close(terminal);
        started_ = process_.waitForStarted(10000);
    }
    ~TerminalRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
        if (master_ >= 0)
            close(master_);
    }

    bool started() const { return started_; }

    // Reads until `text` has appeared in all that was shown (or 10 s pass).
    bool waitFor(const QByteArray& text) {
        for (int i = 0; i < 100 && !shown_.contains(text); ++i)
            readFor(100);
        return shown_.contains(text);
    }

    void type(const QByteArray& keys) {
        QCOMPARE(write(master_, keys.constData(), size_t(keys.size())), ssize_t(keys.size()));
    }

    bool echoIsOn() const {
        termios settings{};
        return tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    // The exit status, or -1 when it did not end by itself within 20 s.
    int exitStatus() {
        for (int i = 0; i < 200 && !process_.waitForFinished(50); ++i)
            readFor(50);
        // The terminal hands the last output on a moment later; it is all
        // there once reading ends in EIO (no writer is left).
        for (int i = 0; i < 50 && readFor(100); ++i) {
        }
        if (process_.state() != QProcess::NotRunning ||
            process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

    const QByteArray& shown() const { return shown_; }

private:
    // False when nothing more can come: the time passed or the terminal hung up.
    bool readFor(int milliseconds) {
        pollfd descriptor{master_, POLLIN, 0};
        if (poll(&descriptor, 1, milliseconds) <= 0)
            return false;
        char buffer[512];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        shown_.append(buffer, count);
        return true;
    }

    QProcess process_;
    int master_ = -1;
    bool started_ = false;
    QByteArray shown_;
};

} // namespace

class TestPasswdTool : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    QString file(const QString& name, const QByteArray& content) {
        const QString path = scratch.filePath(name);
        writeFile(path, content);
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        QVERIFY2(QFileInfo(kTool).isExecutable(), qPrintable(kTool));
    }

    void terminal_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second"); // empty: nothing more is typed
        QTest::addColumn<int>("exitCode");
        QTest::newRow("typed twice alike")
            << QByteArray("s3cret-typed\n") << QByteArray("s3cret-typed\n") << 0;
        QTest::newRow("typed twice differently")
            << QByteArray("s3cret-typed\n") << QByteArray("s3cret-other\n") << 3;
        QTest::newRow("Ctrl-C at the first question") << QByteArray("\x03") << QByteArray() << 4;
        QTest::newRow("Ctrl-C at the second question")
            << QByteArray("s3cret-typed\n") << QByteArray("\x03") << 4;
        QTest::newRow("Ctrl-D at the first question") << QByteArray("\x04") << QByteArray() << 4;
    }

    // Nothing typed is shown, the echo is back afterwards whatever happened,
    // and only a matching pair changes the file.
    void terminal() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, exitCode);

        const QByteArray original = kAlice + "\n";
        const QString path = file(QStringLiteral("terminal"), original);
        TerminalRun terminal({QStringLiteral("-m"), path, QStringLiteral("carol")});
        QVERIFY(terminal.started());
        QVERIFY2(terminal.waitFor("New password: "), terminal.shown().constData());
        QVERIFY(!terminal.echoIsOn());
        terminal.type(first);
        if (!second.isEmpty()) {
            QVERIFY2(terminal.waitFor("Re-type new password: "), terminal.shown().constData());
            QVERIFY(!terminal.echoIsOn());
            terminal.type(second);
        }
        QCOMPARE(terminal.exitStatus(), exitCode);
        QVERIFY(terminal.echoIsOn());
        QVERIFY2(!terminal.shown().contains("s3cret"), terminal.shown().constData());
        if (exitCode == 0)
            QVERIFY(verifies(path, QStringLiteral("carol"), QStringLiteral("s3cret-typed")));
        else
            QCOMPARE(readFile(path), original);
    }

    void verifyAtTerminalAsksOnce() {
        const QString path = file(QStringLiteral("terminal-verify"), kAlice + "\n");
        TerminalRun terminal({QStringLiteral("-v"), path, QStringLiteral("alice")});
        QVERIFY(terminal.started());
        QVERIFY2(terminal.waitFor("Enter password: "), terminal.shown().constData());
        QVERIFY(!terminal.echoIsOn());
        terminal.type("alicepw\n");
        QCOMPARE(terminal.exitStatus(), 0);
        QVERIFY(terminal.shown().contains("Password for user alice correct."));
        QVERIFY(!terminal.shown().contains("alicepw"));
    }

    // Runs started together each wait for the file's lock: none loses
    // another's user. (htpasswd has no lock; it is counted for the log.)
    void concurrentRunsKeepEveryUser() {
        constexpr int kRuns = 80;
        const QString path = file(QStringLiteral("concurrent"), kAlice + "\n");
        const QString peerPath = file(QStringLiteral("concurrent-peer"), kAlice + "\n");
        auto startAll = [&](const QString& program, const QString& target) {
            std::vector<std::unique_ptr<QProcess>> processes;
            for (int i = 0; i < kRuns; ++i) {
                processes.push_back(std::make_unique<QProcess>());
                processes.back()->start(program, {QStringLiteral("-bm"), target,
                                                  QStringLiteral("user%1").arg(i),
                                                  QStringLiteral("pw%1").arg(i)});
            }
            int failures = 0;
            for (auto& process : processes)
                if (!process->waitForFinished(120000) || process->exitCode() != 0)
                    ++failures;
            return failures;
        };
        QCOMPARE(startAll(kTool, path), 0);
        PasswordFile result;
        QCOMPARE(PasswordFile::read(path, &result), PasswordFile::Error::None);
        QCOMPARE(result.userCount(), kRuns + 1);
        for (int i = 0; i < kRuns; ++i)
            QVERIFY(result.findUser(QByteArray("user") + QByteArray::number(i)) >= 0);
        QCOMPARE(result.lines().first().text(), kAlice);

        startAll(QStringLiteral("htpasswd"), peerPath);
        PasswordFile peer;
        PasswordFile::read(peerPath, &peer);
        qInfo("htpasswd kept %d of %d concurrently added users", peer.userCount() - 1, kRuns);
    }

    // Past a file size limit (as on a full disk) the write fails, the tool
    // says so and ends with 1, and the file is as it was.
    void fileSizeLimit() {
        QByteArray original;
        for (int i = 0; i < 100; ++i)
            original += "user" + QByteArray::number(i) + ":s0o.HWD8J/tlc\n";
        const QString path = file(QStringLiteral("limited"), original);
        const Run limited = run({QStringLiteral("--fsize=1024"), kTool, QStringLiteral("-bm"), path,
                                 QStringLiteral("carol"), QStringLiteral("pw")},
                                {}, QStringLiteral("prlimit"));
        QCOMPARE(limited.exitCode, 1);
        QVERIFY2(limited.err.contains("disk is full"), limited.err.constData());
        QCOMPARE(readFile(path), original);
        QVERIFY(QDir(scratch.path())
                    .entryList({QStringLiteral("limited?*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }

    void notRegularFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("FIFO: add") << QStringLiteral("FIFO") << QStringList{"-bm"};
        QTest::newRow("FIFO: -c") << QStringLiteral("FIFO") << QStringList{"-cbm"};
        QTest::newRow("FIFO: -v") << QStringLiteral("FIFO") << QStringList{"-vb"};
        QTest::newRow("FIFO: -l") << QStringLiteral("FIFO") << QStringList{"-l"};
        QTest::newRow("/dev/null: add") << QStringLiteral("/dev/null") << QStringList{"-bm"};
        QTest::newRow("/dev/null: -c") << QStringLiteral("/dev/null") << QStringList{"-cbm"};
        QTest::newRow("/dev/zero: -v") << QStringLiteral("/dev/zero") << QStringList{"-vb"};
        QTest::newRow("/dev/zero: -D") << QStringLiteral("/dev/zero") << QStringList{"-D"};
    }

    // Never opened, so never blocking, and never replaced (even as root).
    void notRegularFiles() {
        QFETCH(QString, path);
        QFETCH(QStringList, options);
        if (path == QLatin1String("FIFO")) {
            path = scratch.filePath(QStringLiteral("fifo"));
            QFile::remove(path);
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        }
        struct stat before {};
        QVERIFY(stat(QFile::encodeName(path).constData(), &before) == 0);
        QStringList arguments = options;
        if (options.first() == QLatin1String("-l"))
            arguments << path;
        else
            arguments << path << QStringLiteral("alice") << QStringLiteral("pw");
        if (options.first() == QLatin1String("-D"))
            arguments.removeLast();
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("not a password file"), result.err.constData());
        struct stat after {};
        QVERIFY(stat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }

    // As the window saves: owner, group and mode stay; a link stays a link
    // and its target is written.
    void ownerModeAndLinkKept() {
        const QString path = file(QStringLiteral("owned"), kAlice + "\n");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(chmod(name.constData(), 0640) == 0);
        if (geteuid() == 0)
            QVERIFY(chown(name.constData(), 65534, 65534) == 0);
        struct stat before {};
        QVERIFY(stat(name.constData(), &before) == 0);
        const QString link = scratch.filePath(QStringLiteral("owned-link"));
        QVERIFY(QFile::link(path, link));

        QCOMPARE(run({QStringLiteral("-bm"), link, QStringLiteral("carol"), QStringLiteral("pw")})
                     .exitCode,
                 0);
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat after {};
        QVERIFY(stat(name.constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QVERIFY(readFile(path).startsWith(kAlice + "\ncarol:$apr1$"));
    }

    void listAndAudit_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("listed"); // per user shown: "user|method part|mark part"
        QTest::addColumn<int>("auditExit");
        QTest::addColumn<QStringList>("audited"); // users --audit shows

        QTest::newRow("strong only")
            << QByteArray("# admins\n"
                          "root:$2y$12$2ZARo8EyVponsy3Ly0nFz.NyiHDLAi1OZC3WdcTmG5hWczLC7ib0m\n"
                          "web:$y$j9T$3gor5SHrKBMn08PQER1rO/$GYyjyAthawpzMpcrcB.Q..RiBkrU2FXz5Ec"
                          "APGeU2ED\n")
            << QStringList{"root|cost 12|", "web|$y$|"} << 0 << QStringList{};
        QTest::newRow("weak and duplicate")
            << (kAlice + "\n" + kBob +
                "\nalice:$2y$10$2ZARo8EyVponsy3Ly0nFz.NyiHDLAi1OZC3WdcTmG5hW"
                "czLC7ib0m\n"
                "sha:{SHA}hWK/nKq6ApDFwwVB9GNyLi7WBzM=\n"
                "old:$2y$05$2ZARo8EyVponsy3Ly0nFz.NyiHDLAi1OZC3WdcTmG5hWczLC7"
                "ib0m\n"
                "plain:secret\n")
            << QStringList{"alice|$apr1$|weak", "bob||weak",       "alice|cost 10|duplicate",
                           "sha|{SHA}|weak",    "old|cost 5|weak", "plain||weak"}
            << 1 << QStringList{"alice", "bob", "alice", "sha", "old", "plain"};
        // A further field: Apache and nginx drop it, lighttpd does not. A
        // digest line is no user of this file.
        QTest::newRow("read differently, digest line")
            << QByteArray("web:$2y$12$2ZARo8EyVponsy3Ly0nFz.NyiHDLAi1OZC3WdcTmG5hWczLC7ib0m:x\n"
                          "dig:realm:0123456789abcdef0123456789abcdef\n")
            << QStringList{"web|cost 12|read differently"} << 0 << QStringList{};
        QTest::newRow("no users") << QByteArray("# nobody yet\n") << QStringList{} << 0
                                  << QStringList{};
    }

    void listAndAudit() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, listed);
        QFETCH(int, auditExit);
        QFETCH(QStringList, audited);

        const QString path = file(QStringLiteral("listed"), content);
        const Run list = run({QStringLiteral("-l"), path});
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), listed.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList parts = listed[i].split('|');
            QVERIFY2(lines[i].startsWith(parts[0] + ' '), qPrintable(lines[i]));
            QVERIFY2(lines[i].contains(parts[1]), qPrintable(lines[i]));
            if (parts[2].isEmpty())
                QVERIFY2(!lines[i].contains("weak") && !lines[i].contains("duplicate"),
                         qPrintable(lines[i]));
            else
                QVERIFY2(lines[i].contains(parts[2]), qPrintable(lines[i]));
        }

        const Run audit = run({QStringLiteral("--audit"), path});
        QCOMPARE(audit.exitCode, auditExit);
        const QStringList auditLines = QString::fromUtf8(audit.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(auditLines.size(), audited.size());
        for (int i = 0; i < auditLines.size(); ++i)
            QVERIFY2(auditLines[i].startsWith(audited[i] + ' '), qPrintable(auditLines[i]));
        QCOMPARE(readFile(path), content);
    }

    void listingProblems() {
        QCOMPARE(run({QStringLiteral("-l"), scratch.filePath(QStringLiteral("absent"))}).exitCode,
                 1);
        const QString binary = file(QStringLiteral("binary"), QByteArray("a:b\0c\n", 6));
        QCOMPARE(run({QStringLiteral("--audit"), binary}).exitCode, 7);
    }

    // A stored hash whose check would take hours or gigabytes is refused at
    // once, and the answer names what is over the limit.
    void costlyHashesAreNotChecked_data() {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("bcrypt cost 31: time")
            << "$2y$31$" + QByteArray(53, 'A') << QByteArray("hours");
        QTest::newRow("yescrypt of 16 GiB: memory")
            << "$y$jJT$abcdefgh$" + QByteArray(43, 'A') << QByteArray("16384 MiB of memory");
    }
    void costlyHashesAreNotChecked() {
        QFETCH(QByteArray, hash);
        QFETCH(QByteArray, named);
        const QString path = file(QStringLiteral("costly"), "u:" + hash + "\n");
        const Run result =
            run({QStringLiteral("-vb"), path, QStringLiteral("u"), QStringLiteral("secret")});
        QCOMPARE(result.exitCode, 3);
        QVERIFY2(result.err.contains("was not checked") && result.err.contains(named),
                 result.err.constData());
    }

    // The hash library is the one beside the executable: a link to the tool
    // from another folder (as /usr/bin's) still finds it, a copy without the
    // library beside it says so and changes nothing.
    void libraryBesideTheExecutable() {
        const QString path = file(QStringLiteral("library"), kAlice + "\n");
        const QString linkFolder = scratch.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(linkFolder));
        const QString link = linkFolder + QStringLiteral("/pwforge-passwd");
        QVERIFY(QFile::link(kTool, link));
        QCOMPARE(
            run({QStringLiteral("-vb"), path, QStringLiteral("alice"), QStringLiteral("alicepw")},
                {}, link)
                .exitCode,
            0);

        const QString copy = linkFolder + QStringLiteral("/copy-without-library");
        QVERIFY(QFile::copy(kTool, copy));
        const Run alone = run(
            {QStringLiteral("-bm"), path, QStringLiteral("carol"), QStringLiteral("pw")}, {}, copy);
        QCOMPARE(alone.exitCode, 1);
        QVERIFY2(alone.err.contains("libpwforge.so"), alone.err.constData());
        QCOMPARE(readFile(path), kAlice + "\n");
    }

    // A name that is not UTF-8 (Latin-1 "m\xfcller") is read, but never
    // written under another name: writing is refused and nothing else appears.
    void fileNameNotUtf8() {
        const QByteArray name = QFile::encodeName(scratch.path()) + "/latin1-m\xfcller";
        const QByteArray original = kAlice + "\n";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, original.constData(), size_t(original.size())),
                 ssize_t(original.size()));
        ::close(fd);
        const QStringList before = QDir(scratch.path()).entryList(QDir::Files);
        // QProcess would re-encode the name; the shell makes its bytes itself.
        auto runOnName = [&](const QStringList& options, const QStringList& rest) {
            const QString script = QStringLiteral(
                "tool=$1; opt=$2; shift 2; "
                "exec \"$tool\" \"$opt\" \"$(printf '%s/latin1-m\\374ller' \"$DIR\")\" \"$@\"");
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DIR"), scratch.path());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral("sh"),
                          QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), kTool} +
                              options + rest);
            process.waitForFinished(20000);
            return Run{process.exitCode(), process.readAllStandardOutput(),
                       process.readAllStandardError()};
        };
        const Run verify = runOnName({QStringLiteral("-vb")},
                                     {QStringLiteral("alice"), QStringLiteral("alicepw")});
        QVERIFY2(verify.exitCode == 0, verify.err.constData());
        const Run list = runOnName({QStringLiteral("-l")}, {});
        QVERIFY2(list.exitCode == 0 && list.out.startsWith("alice "), list.err.constData());
        const Run add =
            runOnName({QStringLiteral("-bm")}, {QStringLiteral("carol"), QStringLiteral("pw")});
        QCOMPARE(add.exitCode, 1);
        QVERIFY2(add.err.contains("not valid UTF-8"), add.err.constData());
        QCOMPARE(runOnName({QStringLiteral("-D")}, {QStringLiteral("alice")}).exitCode, 1);
        QCOMPARE(QDir(scratch.path()).entryList(QDir::Files), before);
        const int readFd = ::open(name.constData(), O_RDONLY);
        QVERIFY(readFd >= 0);
        char buffer[256];
        const ssize_t count = ::read(readFd, buffer, sizeof buffer);
        ::close(readFd);
        // Qt's own removal of the scratch folder cannot name this file.
        ::unlink(name.constData());
        QCOMPARE(QByteArray(buffer, int(count)), original);
    }

    void helpAndVersion() {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("-l FILE"));
        QVERIFY(help.out.contains("is\n     weak"));
        QVERIFY(help.err.isEmpty());
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("pwforge-passwd 1."));
        const Run bad = run({QStringLiteral("--nonsense")});
        QCOMPARE(bad.exitCode, 2);
        QVERIFY(bad.out.isEmpty());
        QVERIFY(bad.err.contains("Usage:"));
    }

    // The tool's edits are the model's edits: a file the tool changed is,
    // byte for byte, what PasswordFile makes of the same edits (the window
    // saves through it), and a file saved through PasswordFile is one the
    // tool reads: its users check and list in order.
    void toolAndWindowAgree() {
        const QByteArray original = "# staff\r\n" + kAlice + "\r\n" + kBob + "\r\n\r\n" +
                                    "alice:$apr1$qAsS3xp8$1xRPTatjxWBO4ymEm908b.\r\n" +
                                    "  # kept as it is \r\nlast:s0o.HWD8J/tlc";
        const QString path = file(QStringLiteral("agree"), original);
        QCOMPARE(
            run({QStringLiteral("-b5"), path, QStringLiteral("alice"), QStringLiteral("new-alice")})
                .exitCode,
            0);
        QCOMPARE(run({QStringLiteral("-D"), path, QStringLiteral("bob")}).exitCode, 0);
        QCOMPARE(
            run({QStringLiteral("-by"), path, QStringLiteral("carol"), QStringLiteral("new-carol")})
                .exitCode,
            0);

        PasswordFile edited;
        QCOMPARE(PasswordFile::read(path, &edited), PasswordFile::Error::None);
        const QByteArray aliceHash = edited.lines()[edited.findUser("alice")].hash().toByteArray();
        const QByteArray carolHash = edited.lines()[edited.findUser("carol")].hash().toByteArray();
        QVERIFY(aliceHash.startsWith("$6$"));
        QVERIFY(carolHash.startsWith("$y$"));

        PasswordFile model = PasswordFile::fromBytes(original);
        QVERIFY(model.setHash(1, aliceHash));
        QVERIFY(model.setHash(4, aliceHash));
        model.removeLine(model.findUser("bob"));
        QVERIFY(model.addUser("carol", carolHash));
        QCOMPARE(edited.toBytes(), model.toBytes());
        QCOMPARE(readFile(path), model.toBytes());

        // The other way: saved through the model, read by the tool.
        const Run made =
            run({QStringLiteral("-nbB"), QStringLiteral("dave"), QStringLiteral("dave-pw")});
        QCOMPARE(made.exitCode, 0);
        const QByteArray daveHash = made.out.trimmed().mid(5);
        PasswordFile window;
        QCOMPARE(PasswordFile::read(path, &window), PasswordFile::Error::None);
        QVERIFY(window.addUser("dave", daveHash));
        QCOMPARE(window.save(path), PasswordFile::Error::None);
        QVERIFY(verifies(path, QStringLiteral("dave"), QStringLiteral("dave-pw")));
        QVERIFY(verifies(path, QStringLiteral("alice"), QStringLiteral("new-alice")));
        QVERIFY(verifies(path, QStringLiteral("carol"), QStringLiteral("new-carol")));
        const Run list = run({QStringLiteral("-l"), path});
        QCOMPARE(list.exitCode, 0);
        QStringList users;
        for (const QString& line : QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts))
            users << line.section(' ', 0, 0);
        QCOMPARE(users, (QStringList{"alice", "alice", "last", "carol", "dave"}));
    }
};

QTEST_GUILESS_MAIN(TestPasswdTool)
#include "test_passwd_tool.moc"
