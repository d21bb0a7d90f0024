// The lock that guards every read-modify-write of a settings or store file,
// against whatever may stand where its lock file "<file>.lock" belongs: a
// FIFO, a folder, a symbolic link, a file a crashed instance left behind. A
// write never blocks on such an entry, never creates or changes anything
// outside the folder, and says truly on standard error why it did what it did.
// Each case runs in a child process with a time limit, so a write that would
// block for ever fails the case instead of hanging the suite.

#include "platform/filelock.h"
#include "platform/privateprofile.h"
#include "platform/registrystore.h"
#include "support/childprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace RegistryStore;

namespace {

// Standard error of the child, as the user would read it.
int warningsFile = -1;

void writeWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QByteArray line = message.toUtf8() + '\n';
    if (warningsFile >= 0 && ::write(warningsFile, line.constData(), line.size()) < 0)
        return;
}

// Runs `write` in a child with a time limit; the child's status (-1: it did
// not end by itself) and what it said on standard error.
struct ChildResult {
    int status = -2;
    QByteArray warnings;
};

ChildResult runWrite(const QString& warningsPath, const std::function<bool()>& write,
                     const ChildSetup& setup = {std::nullopt, false, 5}) {
    // Opened here, so that a child running as another user can still write it.
    warningsFile = ::open(QFile::encodeName(warningsPath).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ChildResult result;
    result.status = RunInChild(
        [&] {
            qInstallMessageHandler(writeWarning);
            return write() ? 0 : 1;
        },
        setup);
    ::close(warningsFile);
    warningsFile = -1;
    result.warnings = readFile(warningsPath);
    QFile::remove(warningsPath);
    return result;
}

// Holds the lock of `file` for a moment; false when another holder was inside
// at the same time (both made the marker).
bool holdAlone(const QString& file, const QString& marker) {
    const FileUpdateLock lock(file);
    if (!lock.isLocked())
        return true;
    const int fd = ::open(QFile::encodeName(marker).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    QThread::msleep(300);
    ::unlink(QFile::encodeName(marker).constData());
    return true;
}

bool isSymlink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

class FileLocksTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QTemporaryDir outside; // a folder a symbolic link may point into
    QString ini() const { return dir.filePath(QStringLiteral("pwforge.ini")); }
    QString warningsPath() const { return outside.filePath(QStringLiteral("stderr.txt")); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(outside.isValid());
    }
    void cleanup() {
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
        QDir(outside.path()).removeRecursively();
        QVERIFY(QDir().mkpath(outside.path()));
    }

    // What stands at "<file>.lock", whether the file to change exists, and
    // which writer changes it: the settings file or a store file.
    void unusableLockFileNeverBlocks_data() {
        QTest::addColumn<QString>("lockKind");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("store");
        QTest::addColumn<QByteArray>("reason");
        for (const bool exists : {true, false}) {
            const char* suffix = exists ? "" : ", no file yet";
            QTest::addRow("FIFO%s", suffix) << "fifo" << exists << false << QByteArray("a FIFO");
            QTest::addRow("folder%s", suffix)
                << "folder" << exists << false << QByteArray("a folder");
            QTest::addRow("dangling link%s", suffix)
                << "dangling link" << exists << false << QByteArray("a symbolic link");
            QTest::addRow("link to a file%s", suffix)
                << "link to a file" << exists << false << QByteArray("a symbolic link");
        }
        QTest::addRow("store, FIFO") << "fifo" << true << true << QByteArray("a FIFO");
        QTest::addRow("store, folder") << "folder" << true << true << QByteArray("a folder");
    }
    void unusableLockFileNeverBlocks() {
        QFETCH(QString, lockKind);
        QFETCH(bool, fileExists);
        QFETCH(bool, store);
        QFETCH(QByteArray, reason);

        qputenv("PWFORGE_REGISTRY", dir.path().toUtf8());
        const QString file = store ? storeFile(Root::CurrentUser) : ini();
        const QByteArray old = store ? QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n")
                                     : QByteArray("[Settings]\nA=1\n");
        if (fileExists)
            writeFile(file, old);
        const QString lock = file + QStringLiteral(".lock");
        const QByteArray lockName = QFile::encodeName(lock);
        const QString target = outside.filePath(QStringLiteral("target"));
        if (lockKind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(lockName.constData(), 0600), 0);
        else if (lockKind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(lock));
        else if (lockKind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(target, lock));
        else if (lockKind == QLatin1String("link to a file")) {
            writeFile(target, "not a lock");
            QVERIFY(QFile::link(target, lock));
        }

        const ChildResult result = runWrite(warningsPath(), [&] {
            return store ? setValue(Root::CurrentUser, "Software", "V", Value{kTypeString, "v"}) ==
                               kSuccess
                         : PrivateProfile::writeString(file, "Settings", "B", "2");
        });

        QVERIFY2(result.status >= 0, "the write blocked or crashed");
        // Standard error names what stands there, and no other instance.
        QVERIFY2(result.warnings.contains(lock.toUtf8() + " is " + reason), result.warnings);
        QVERIFY2(!result.warnings.contains("another instance"), result.warnings);
        if (fileExists) {
            // The file itself is locked instead, and the change is made.
            QCOMPARE(result.status, 0);
            QCOMPARE(readFile(file), store ? old + "\"V\"=\"v\"\n" : old + "B=2\n");
        } else {
            // Nothing to lock: the write is refused, and says so.
            QCOMPARE(result.status, 1);
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY2(result.warnings.contains("does not exist yet"), result.warnings);
        }
        // The entry stays what it was; nothing appears or changes where a link points.
        if (lockKind == QLatin1String("fifo")) {
            struct stat status {};
            QCOMPARE(::lstat(lockName.constData(), &status), 0);
            QVERIFY(S_ISFIFO(status.st_mode));
        } else if (lockKind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(lock).isDir());
        } else {
            QVERIFY(isSymlink(lock));
        }
        QCOMPARE(readFile(target), lockKind == QLatin1String("link to a file")
                                       ? QByteArray("not a lock")
                                       : QByteArray("<missing>"));
        QCOMPARE(
            QDir(outside.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            lockKind == QLatin1String("link to a file") ? QStringList{"target"} : QStringList());
    }

    // A lock file a crashed instance left behind holds nothing: the write goes
    // through at once and the file goes with the lock.
    void leftoverLockFileIsTakenOver() {
        writeFile(ini(), "[Settings]\nA=1\n");
        writeFile(ini() + QStringLiteral(".lock"), "12345\nsomewhere\n");
        const ChildResult result = runWrite(warningsPath(), [&] {
            return PrivateProfile::writeString(ini(), "Settings", "B", "2");
        });
        QCOMPARE(result.status, 0);
        QCOMPARE(result.warnings, QByteArray());
        QCOMPARE(readFile(ini()), QByteArray("[Settings]\nA=1\nB=2\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"pwforge.ini"});
    }

    // A user who may write the file but not its folder locks the file itself:
    // that lock must also wait for an instance that holds the lock file, even
    // one whose lock file this user cannot open (made under umask 077).
    void fileItselfWaitsForTheLockFile_data() {
        QTest::addColumn<mode_t>("mask");
        QTest::newRow("lock file readable") << mode_t(022);
        QTest::newRow("lock file private") << mode_t(077);
    }
    void fileItselfWaitsForTheLockFile() {
        QFETCH(mode_t, mask);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        writeFile(ini(), "[Settings]\nA=1\n");
        QCOMPARE(::chmod(QFile::encodeName(ini()).constData(), 0666), 0);
        const QString file = ini();
        const ChildSetup asNobody{std::nullopt, true, 10};
        const auto tryLock = [&] {
            return runWrite(
                warningsPath(), [file] { return FileUpdateLock(file).isLocked(); }, asNobody);
        };
        {
            const mode_t before = ::umask(mask);
            const FileUpdateLock held(ini());
            ::umask(before);
            QVERIFY(held.isLocked());
            QVERIFY(QFileInfo::exists(ini() + QStringLiteral(".lock")));
            const ChildResult result = tryLock();
            QCOMPARE(result.status, 1);
            QVERIFY2(result.warnings.contains("another instance holds it"), result.warnings);
        }
        QCOMPARE(tryLock().status, 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"pwforge.ini"});
    }

    // Switching the browser entry off deletes its key under every root, also
    // where this user may not write: a key that is not there is found missing
    // without taking the lock, so there is nothing to refuse and no warning.
    void deletingWhatIsNotThereNeedsNoLock_data() {
        QTest::addColumn<bool>("storeExists");
        QTest::newRow("no store file") << false;
        QTest::newRow("store without the key") << true;
    }
    void deletingWhatIsNotThereNeedsNoLock() {
        QFETCH(bool, storeExists);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        qputenv("PWFORGE_REGISTRY", dir.path().toUtf8());
        const QByteArray store = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n";
        if (storeExists)
            writeFile(storeFile(Root::LocalMachine), store);
        const ChildResult result = runWrite(
            warningsPath(),
            [] { return deleteKey(Root::LocalMachine, "Software\\Missing") == kNotFound; },
            ChildSetup{std::nullopt, true, 10});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.warnings, QByteArray());
        QCOMPARE(readFile(storeFile(Root::LocalMachine)),
                 storeExists ? store : QByteArray("<missing>"));
    }

    // An instance that waits on a lock file while its holder removes it must
    // not go on to hold that removed file: the next instance makes a new lock
    // file, and the two would update at once. Here the file does not exist
    // yet, so the lock file is the only lock.
    void waiterOnARemovedLockFileTriesAgain() {
        const QString file = ini();
        const QString marker = outside.filePath(QStringLiteral("holder"));
        std::optional<FileUpdateLock> first;
        first.emplace(file);
        QVERIFY(first->isLocked());
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // Its copy of the first lock's descriptor would keep that lock.
            ::close_range(3, ~0U, 0);
            alarm(10);
            _exit(holdAlone(file, marker) ? 0 : 1);
        }
        QThread::msleep(300); // the child waits on the lock file now
        first.reset();
        const bool alone = holdAlone(file, marker);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        QVERIFY(alone);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".lock")));
    }
};

QTEST_GUILESS_MAIN(FileLocksTest)
#include "test_file_locks.moc"
