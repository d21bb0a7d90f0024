// The real program, copied into a fresh program folder and started as a user
// would start it: the first start writes the manifest and hands over to a
// second process; every other start runs at once.
//
// A process counts as running the program when its executable is the copy in
// the test's own folder, so the table of processes (/proc) shows every
// process of a case, including the one the program starts itself. A process
// whose main thread waits in poll() is idle in its event loop: start-up is
// over, and a process that restarts never gets there.

#include "core/manifest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace {

constexpr int kStartTimeoutMs = 15000;

const QByteArray kForeignManifest = "<!-- placed here by someone else -->\n";

bool WaitsForEvents(qint64 pid) {
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!syscall.open(QIODevice::ReadOnly))
        return false;
    bool isNumber = false;
    const long number = syscall.readAll().split(' ').value(0).toLong(&isNumber);
    if (!isNumber)
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// A program folder of its own: the built executable and hash library. Every
// process running its executable is killed when the folder goes, whatever the
// outcome of the case.
class ProgramFolder {
public:
    ProgramFolder() {
        for (const char* name : {"pwforge", "libpwforge.so"})
            QFile::copy(QStringLiteral(PWFORGE_PROGRAM_DIR) + QLatin1String(name),
                        folder_.filePath(QLatin1String(name)));
        executable_ = QFileInfo(folder_.filePath(QStringLiteral("pwforge"))).canonicalFilePath();
    }
    ~ProgramFolder() { killAll(); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool isValid() const { return !executable_.isEmpty(); }
    QString executable() const { return executable_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    QStringList entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QList<qint64> running() const {
        QList<qint64> found;
        const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& id : ids) {
            bool isNumber = false;
            const qint64 pid = id.toLongLong(&isNumber);
            if (isNumber &&
                QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(id)) == executable_)
                found << pid;
        }
        return found;
    }

    // Started with the offscreen platform; the program's own restart passes
    // the environment on.
    void start(QProcess& process) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        // Not this test's output: a process left over would hold it open.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(executable_, {});
    }

private:
    void killAll() const {
        if (!isValid())
            return;
        // A program that keeps starting itself stops once its file cannot be
        // run; then the processes only dwindle, and a few scans in a row that
        // find none mean none is left (a scan of /proc can miss a process
        // that appears during it).
        QFile::setPermissions(executable_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        int emptyScans = 0;
        for (int round = 0; round < 2000 && emptyScans < 3; ++round) {
            const QList<qint64> pids = running();
            emptyScans = pids.isEmpty() ? emptyScans + 1 : 0;
            for (const qint64 pid : pids) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                // Reaps it when it is this test's (see initTestCase).
                ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
            }
            QThread::msleep(5);
        }
        if (emptyScans < 3)
            qWarning("processes of %s are still running", qPrintable(executable_));
    }

    QTemporaryDir folder_;
    QString executable_;
};

} // namespace

class ManifestProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The program's own restart leaves an orphan; adopting orphans makes
        // it this test's child, which the clean-up kills and reaps.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    }

    void firstStartHandsOverToASecondProcess() {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        QProcess first;
        folder.start(first);
        QVERIFY(first.waitForStarted());
        const qint64 firstPid = first.processId();

        QVERIFY(first.waitForFinished(kStartTimeoutMs));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QFile manifest(folder.filePath(QStringLiteral("pwforge.exe.manifest")));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QCOMPARE(manifest.readAll(), ManifestContent(QStringLiteral("pwforge")));

        QTRY_COMPARE_WITH_TIMEOUT(folder.running().size(), 1, kStartTimeoutMs);
        const qint64 second = folder.running().value(0);
        QVERIFY(second != firstPid);
        // The second process found the manifest, so it runs with the themed
        // style, and it does not start a third.
        QTRY_VERIFY_WITH_TIMEOUT(WaitsForEvents(second), kStartTimeoutMs);
        QCOMPARE(folder.running(), QList<qint64>{second});
        QCOMPARE(folder.entries(),
                 (QStringList{"libpwforge.so", "pwforge", "pwforge.exe.manifest"}));
    }

    void otherStartsRunAtOnce_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("manifestFolder");
        QTest::addColumn<QByteArray>("manifest");
        QTest::newRow("manifest present") << QByteArray() << false << kForeignManifest;
        QTest::newRow("styles off")
            << QByteArray("[Settings]\nUseStyleXP=0\n") << false << QByteArray();
        QTest::newRow("manifest cannot be written") << QByteArray() << true << QByteArray();
    }
    void otherStartsRunAtOnce() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, manifestFolder);
        QFETCH(QByteArray, manifest);
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        const QString manifestPath = folder.filePath(QStringLiteral("pwforge.exe.manifest"));
        if (!settings.isEmpty()) {
            QFile ini(folder.filePath(QStringLiteral("pwforge.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size());
        }
        if (!manifest.isEmpty()) {
            QFile file(manifestPath);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(manifest) == manifest.size());
        }
        if (manifestFolder)
            QVERIFY(QDir().mkdir(manifestPath));
        const QStringList entries = folder.entries();

        QProcess process;
        folder.start(process);
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(WaitsForEvents(process.processId()), kStartTimeoutMs);

        QCOMPARE(process.state(), QProcess::Running);
        QCOMPARE(folder.running(), QList<qint64>{process.processId()});
        QCOMPARE(folder.entries(), entries);
        QFile after(manifestPath);
        if (!manifest.isEmpty()) {
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), manifest);
        }
        QCOMPARE(QFileInfo(manifestPath).isDir(), manifestFolder);
        process.kill();
        process.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(ManifestProcessTest)
#include "test_manifest_process.moc"
