// The built program as a process: where it finds its folder and how it ends
// when asked to from outside. Copies of the program run from folders of the
// test's own; folder names are handled as bytes, since one of them is not
// valid UTF-8 (which Qt's own file functions cannot name).

#include "core/manifest.h"

// The window starts with the password hidden unless the settings say
// otherwise, so a window closed the normal way writes "HidePassword=1".

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 15000;

QByteArray readBytes(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

bool writeBytes(const QByteArray& path, const QByteArray& content, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), content.size()) == content.size();
    return ::close(fd) == 0 && written;
}

bool exists(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// A process whose main thread waits in poll() is idle in its event loop.
bool waitsForEvents(pid_t pid) {
    const QByteArray call = readBytes("/proc/" + QByteArray::number(pid) + "/syscall");
    bool isNumber = false;
    const long number = call.split(' ').value(0).toLong(&isNumber);
#ifdef SYS_poll
    if (isNumber && number == SYS_poll)
        return true;
#endif
    return isNumber && number == SYS_ppoll;
}

// A folder with a copy of the built program and its hash library, under a
// name given as bytes. Every process running that copy dies with the folder.
class ProgramCopy {
public:
    explicit ProgramCopy(const QByteArray& folderName)
        : folder_(QFile::encodeName(parent_.path()) + '/' + folderName) {
        if (::mkdir(folder_.constData(), 0755) != 0)
            return;
        for (const char* name : {"pwforge", "libpwforge.so"}) {
            QFile built(QStringLiteral(PWFORGE_PROGRAM_DIR) + QLatin1String(name));
            if (!built.open(QIODevice::ReadOnly) || !writeBytes(file(name), built.readAll(), 0755))
                return;
        }
        valid_ = true;
    }
    ~ProgramCopy() {
        for (int round = 0; round < 500; ++round) {
            const QList<pid_t> pids = running();
            if (pids.isEmpty())
                break;
            for (const pid_t pid : pids) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        // QTemporaryDir cannot name what lies below a folder that is not UTF-8.
        for (const char* name : {"pwforge", "libpwforge.so", "pwforge.ini", "pwforge.exe.manifest"})
            ::unlink(file(name).constData());
        ::rmdir(folder_.constData());
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool isValid() const { return valid_; }
    QByteArray file(const QByteArray& name) const { return folder_ + '/' + name; }

    pid_t start() const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const QByteArray executable = file("pwforge");
            ::execl(executable.constData(), executable.constData(), nullptr);
            ::_exit(127);
        }
        return pid;
    }

    QList<pid_t> running() const {
        QList<pid_t> found;
        const QByteArray executable = file("pwforge");
        for (const QString& id : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isNumber = false;
            const pid_t pid = id.toInt(&isNumber);
            char target[4096];
            const QByteArray link = "/proc/" + id.toLatin1() + "/exe";
            const ssize_t length = ::readlink(link.constData(), target, sizeof target);
            if (isNumber && length > 0 && QByteArray(target, length) == executable)
                found << pid;
        }
        return found;
    }

private:
    QTemporaryDir parent_;
    QByteArray folder_;
    bool valid_ = false;
};

// Waits for `pid` (a child of this test, directly or adopted) to end.
int exitStatusOf(pid_t pid) {
    int status = 0;
    for (int round = 0; round < kTimeoutMs / 10; ++round) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        QThread::msleep(10);
    }
    return -1;
}

} // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The program's own restart leaves an orphan; adopting it makes it
        // this test's child, to wait for and to reap.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    }

    void endingSignalsCloseTheWindowAndSaveItsSetting_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endingSignalsCloseTheWindowAndSaveItsSetting() {
        QFETCH(int, signalNumber);
        ProgramCopy program("program");
        QVERIFY(program.isValid());
        QVERIFY(writeBytes(program.file("pwforge.ini"), "[Settings]\nUseStyleXP=0\n"));
        const pid_t pid = program.start();
        QTRY_VERIFY_WITH_TIMEOUT(waitsForEvents(pid), kTimeoutMs);
        QCOMPARE(::kill(pid, signalNumber), 0);
        QCOMPARE(exitStatusOf(pid), 0);
        QCOMPARE(readBytes(program.file("pwforge.ini")),
                 QByteArray("[Settings]\nUseStyleXP=0\nHidePassword=1\n"));
    }

    // The program folder's name is bytes that are not UTF-8: the program
    // still reads and writes the files beside it, and nothing in "/".
    void folderNameThatIsNotUtf8_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("styles off, no restart") << QByteArray("[Settings]\nUseStyleXP=0\n") << false;
        QTest::newRow("first start, manifest and restart") << QByteArray("[Settings]\n") << true;
    }
    void folderNameThatIsNotUtf8() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, restarts);
        ProgramCopy program("Programm-\xE4\xFF\xFE");
        QVERIFY(program.isValid());
        QVERIFY(writeBytes(program.file("pwforge.ini"), settings));

        const pid_t first = program.start();
        pid_t running = first;
        if (restarts) {
            QCOMPARE(exitStatusOf(first), 0);
            QCOMPARE(readBytes(program.file("pwforge.exe.manifest")),
                     ManifestContent(QStringLiteral("pwforge")));
            QTRY_COMPARE_WITH_TIMEOUT(program.running().size(), 1, kTimeoutMs);
            running = program.running().constFirst();
        }
        QTRY_VERIFY_WITH_TIMEOUT(waitsForEvents(running), kTimeoutMs);
        QCOMPARE(program.running(), QList<pid_t>{running});
        QCOMPARE(exists(program.file("pwforge.exe.manifest")), restarts);

        QCOMPARE(::kill(running, SIGTERM), 0);
        QCOMPARE(exitStatusOf(running), 0);
        QCOMPARE(readBytes(program.file("pwforge.ini")), settings + "HidePassword=1\n");
        for (const char* stray : {"/.ini", "/.exe.manifest", "/pwforge.ini"})
            QVERIFY2(!exists(stray), stray);
    }

    // Without /proc (a mount namespace of its own) the program cannot know
    // its folder: it says so and ends, touching no file.
    void unknownFolderEndsTheProgram() {
        ProgramCopy program("program");
        QVERIFY(program.isValid());
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                       QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("umount -l /proc && exec \"$0\""),
                       QFile::decodeName(program.file("pwforge"))});
        QVERIFY(process.waitForFinished(kTimeoutMs));
        const QByteArray errors = process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(errors.contains("pwforge: cannot tell which folder"), errors.constData());
        // 2 from the program; a sanitizer build may end with its own failure
        // status, as its leak check needs /proc too.
        QVERIFY(process.exitCode() != 0);
        QCOMPARE(QDir(QFile::decodeName(program.file(""))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"libpwforge.so", "pwforge"}));
        for (const char* stray : {"/.ini", "/.exe.manifest"})
            QVERIFY2(!exists(stray), stray);
    }
};

QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "test_program_process.moc"
