// Password files on disk: what is not a readable regular file is refused
// with its reason and never opened; a save is whole, under the file's lock,
// keeps owner, group and mode (as root and as an ordinary user), follows a
// symlink, never overwrites a file that changed since it was read, and on a
// full disk leaves the old file; concurrent updates lose nobody.

#include "core/passwordfile.h"
#include "support/childprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using Error = PasswordFile::Error;
Q_DECLARE_METATYPE(Error)

namespace {

const QByteArray kFile = "# web users\r\nalice:$apr1$sTtuU/cl$HgTPPL6AGTNNVOWxziIlW.\r\n"
                         "bob:{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g=\r\n\r\ncarol:x";
const QByteArray kHash = "$2y$05$r7q/U9jgfofeduRyMqQSJOq3XBM3X7W4UpK2q.HwcBJJfF.1ad1qW";

struct stat statusOf(const QString& path) {
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

QString modeText(mode_t mode) {
    return QString::number(mode & 07777, 8);
}

// The child's exit status carries the error.
int asStatus(Error error) {
    return static_cast<int>(error);
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Reads the file, adds dave and saves, in a child set up as asked; the
// child's status is the save's error (101: the read failed).
int addDaveInChild(const QString& file, const ChildSetup& setup) {
    return RunInChild(
        [&] {
            PasswordFile edited;
            if (PasswordFile::read(file, &edited) != Error::None)
                return 101;
            edited.addUser("dave", kHash);
            return asStatus(edited.save(file));
        },
        setup);
}

// Adds `user` in one locked read-edit-write.
Error addUserByUpdate(const QString& path, const QByteArray& user) {
    return PasswordFile::update(path, true,
                                [&](PasswordFile& file) { return file.addUser(user, kHash); });
}

} // namespace

class PasswordFileDiskTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The tests that run as nobody must reach the files.
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }

    void cleanup() {
        const QString folder = dir.path();
        QProcess::execute(QStringLiteral("chmod"),
                          {QStringLiteral("-R"), QStringLiteral("u+rwx"), folder});
        for (const QString& name : entriesOf(folder)) {
            const QString entry = QDir(folder).filePath(name);
            if (QFileInfo(entry).isDir() && !QFileInfo(entry).isSymLink())
                QDir(entry).removeRecursively();
            else
                QFile::remove(entry);
        }
    }

    // ---- reading -----------------------------------------------------------

    void readRefuses_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<Error>("expected");
        QTest::newRow("missing") << "missing" << false << Error::Missing;
        QTest::newRow("in a missing folder") << "missing folder" << false << Error::Missing;
        QTest::newRow("broken symlink") << "broken link" << false << Error::Missing;
        QTest::newRow("folder") << "folder" << false << Error::NotRegular;
        QTest::newRow("FIFO") << "fifo" << false << Error::NotRegular;
        QTest::newRow("symlink to a FIFO") << "link to fifo" << false << Error::NotRegular;
        QTest::newRow("socket") << "socket" << false << Error::NotRegular;
        QTest::newRow("device") << "device" << false << Error::NotRegular;
        QTest::newRow("no read right") << "unreadable" << true << Error::NoRights;
        QTest::newRow("folder not enterable") << "closed folder" << true << Error::NoRights;
        QTest::newRow("NUL bytes") << "binary" << false << Error::Binary;
        QTest::newRow("over the limit") << "huge" << false << Error::TooLarge;
    }
    void readRefuses() {
        QFETCH(QString, setup);
        QFETCH(bool, asNobody);
        QFETCH(Error, expected);
        QString file = path("htpasswd");
        const QByteArray name = QFile::encodeName(file);
        if (setup == "missing folder") {
            file = path("nowhere/htpasswd");
        } else if (setup == "broken link") {
            QVERIFY(QFile::link(path("gone"), file));
        } else if (setup == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("htpasswd"));
        } else if (setup == "fifo") {
            QCOMPARE(mkfifo(name.constData(), 0666), 0);
        } else if (setup == "link to fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
            QVERIFY(QFile::link(path("fifo"), file));
        } else if (setup == "socket") {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            close(fd);
        } else if (setup == "device") {
            file = QStringLiteral("/dev/zero"); // reading it would never end
        } else if (setup == "unreadable") {
            writeFile(file, kFile);
            QCOMPARE(chmod(name.constData(), 0600), 0);
        } else if (setup == "closed folder") {
            QVERIFY(QDir(dir.path()).mkdir("closed"));
            file = path("closed/htpasswd");
            writeFile(file, kFile);
            QCOMPARE(chmod(QFile::encodeName(path("closed")).constData(), 0700), 0);
        } else if (setup == "binary") {
            writeFile(file, "alice:x\n" + QByteArray(1, '\0') + "bob:y\n");
        } else if (setup == "huge") {
            writeFile(file, "alice:x\n");
            QCOMPARE(truncate(name.constData(), PasswordFile::kMaxFileBytes + 1), 0);
        }
        // In a child with a time limit: a read that waits on a FIFO or reads
        // a device for ever fails the case instead of hanging the suite.
        const int status = RunInChild(
            [&] {
                PasswordFile read = PasswordFile::fromBytes("kept:x\n");
                const Error error = PasswordFile::read(file, &read);
                // A refused read leaves the caller's file as it was.
                return read.toBytes() == "kept:x\n" ? asStatus(error) : 100;
            },
            ChildSetup{std::nullopt, asNobody, 10});
        QCOMPARE(status, asStatus(expected));
    }

    void readsUpToTheLimit() {
        const QString file = path("htpasswd");
        writeFile(file, QByteArray(PasswordFile::kMaxFileBytes - 1, 'a') + "\n");
        PasswordFile read;
        QCOMPARE(PasswordFile::read(file, &read), Error::None);
        QCOMPARE(read.lines().size(), 1);
        QCOMPARE(read.toBytes().size(), PasswordFile::kMaxFileBytes);
    }

    void readsThroughASymlink() {
        writeFile(path("real"), kFile);
        QVERIFY(QFile::link(path("real"), path("htpasswd")));
        PasswordFile read;
        QCOMPARE(PasswordFile::read(path("htpasswd"), &read), Error::None);
        QCOMPARE(read.toBytes(), kFile);
        QCOMPARE(read.userCount(), 3);
    }

    // ---- saving ------------------------------------------------------------

    void saveChangesOnlyTheEditedLines() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        PasswordFile edited;
        QCOMPARE(PasswordFile::read(file, &edited), Error::None);
        QVERIFY(edited.setHash(edited.findUser("bob"), kHash));
        QVERIFY(edited.addUser("dave", kHash));
        QCOMPARE(edited.save(file), Error::None);
        QVERIFY(!edited.isModified());
        QByteArray expected = kFile;
        expected.replace("bob:{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g=", "bob:" + kHash);
        expected += "\r\ndave:" + kHash + "\r\n";
        QCOMPARE(readFile(file), expected);
        // What was saved counts as read: the next save needs no reload.
        edited.removeLine(edited.findUser("alice"));
        QCOMPARE(edited.save(file), Error::None);
        QVERIFY(!readFile(file).contains("alice:"));
        // Neither the lock file nor a temporary file is left.
        QCOMPARE(entriesOf(dir.path()), QStringList{"htpasswd"});
        // Nothing changed, nothing written: the file stays the same file.
        const ino_t inode = statusOf(file).st_ino;
        QCOMPARE(edited.save(file), Error::None);
        QCOMPARE(statusOf(file).st_ino, inode);
    }

    void changedOnDiskIsNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("meanwhile"); // "<removed>" for a removed file
        QTest::newRow("another user added") << kFile + "\r\nerin:x\r\n";
        QTest::newRow("one byte changed") << QByteArray(kFile).replace("bob", "rob");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("removed") << QByteArray("<removed>");
    }
    void changedOnDiskIsNeverOverwritten() {
        QFETCH(QByteArray, meanwhile);
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        PasswordFile edited;
        QCOMPARE(PasswordFile::read(file, &edited), Error::None);
        QVERIFY(edited.addUser("dave", kHash));
        if (meanwhile == "<removed>")
            QVERIFY(QFile::remove(file));
        else
            writeFile(file, meanwhile);
        QCOMPARE(edited.save(file), Error::ChangedOnDisk);
        QVERIFY(edited.isModified());
        QCOMPARE(readFile(file), meanwhile == "<removed>" ? QByteArray("<missing>") : meanwhile);
    }

    void heldLockRefusesTheSave() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        PasswordFile edited;
        QCOMPARE(PasswordFile::read(file, &edited), Error::None);
        QVERIFY(edited.addUser("dave", kHash));
        QLockFile other(file + ".lock");
        QVERIFY(other.tryLock());
        QCOMPARE(edited.save(file), Error::Locked);
        QCOMPARE(readFile(file), kFile);
    }

    // Who owns the file and the folder, who saves, and how the file must
    // come out: its owner, group and mode, replaced or rewritten in place.
    void saveKeepsOwnerGroupAndMode_data() {
        QTest::addColumn<uid_t>("fileOwner");
        QTest::addColumn<gid_t>("fileGroup");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<uid_t>("folderOwner");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<bool>("inPlace");
        const uid_t nobody = NobodyUid();
        const gid_t nogroup = NogroupGid();
        const gid_t webGroup = 33; // www-data on Debian
        QTest::newRow("root saves root:www-data 0640")
            << uid_t(0) << webGroup << 0640 << uid_t(0) << false << false;
        QTest::newRow("root saves nobody:www-data 0604")
            << nobody << webGroup << 0604 << uid_t(0) << false << false;
        QTest::newRow("nobody saves own 0640 file")
            << nobody << nogroup << 0640 << nobody << true << false;
        QTest::newRow("nobody saves own 0600 file")
            << nobody << nogroup << 0600 << nobody << true << false;
        // nobody cannot hand a new file to root: the file is rewritten in place.
        QTest::newRow("nobody saves root:nogroup 0664 in own folder")
            << uid_t(0) << nogroup << 0664 << nobody << true << true;
        QTest::newRow("nobody saves own file in root's folder")
            << nobody << nogroup << 0644 << uid_t(0) << true << true;
    }
    void saveKeepsOwnerGroupAndMode() {
        QFETCH(uid_t, fileOwner);
        QFETCH(gid_t, fileGroup);
        QFETCH(int, fileMode);
        QFETCH(uid_t, folderOwner);
        QFETCH(bool, asNobody);
        QFETCH(bool, inPlace);
        QVERIFY(QDir(dir.path()).mkdir("site"));
        const QString folder = path("site");
        const QString file = path("site/htpasswd");
        writeFile(file, kFile);
        QCOMPARE(chown(QFile::encodeName(file).constData(), fileOwner, fileGroup), 0);
        QCOMPARE(chmod(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
        QCOMPARE(chown(QFile::encodeName(folder).constData(), folderOwner, 0), 0);
        const ino_t before = statusOf(file).st_ino;

        const int status = addDaveInChild(file, ChildSetup{std::nullopt, asNobody});
        QCOMPARE(status, asStatus(Error::None));
        QCOMPARE(readFile(file), kFile + "\r\ndave:" + kHash + "\r\n");
        const struct stat after = statusOf(file);
        QCOMPARE(after.st_uid, fileOwner);
        QCOMPARE(after.st_gid, fileGroup);
        QCOMPARE(modeText(after.st_mode), modeText(mode_t(fileMode)));
        QCOMPARE(after.st_ino == before, inPlace);
        QCOMPARE(entriesOf(folder), QStringList{"htpasswd"});
    }

    void saveWritesWhereTheSymlinkPoints() {
        QVERIFY(QDir(dir.path()).mkdir("real"));
        writeFile(path("real/htpasswd"), kFile);
        QCOMPARE(chmod(QFile::encodeName(path("real/htpasswd")).constData(), 0640), 0);
        QVERIFY(QFile::link(path("real/htpasswd"), path("htpasswd")));
        PasswordFile edited;
        QCOMPARE(PasswordFile::read(path("htpasswd"), &edited), Error::None);
        QVERIFY(edited.addUser("dave", kHash));
        QCOMPARE(edited.save(path("htpasswd")), Error::None);
        QVERIFY(QFileInfo(path("htpasswd")).isSymLink());
        QVERIFY(readFile(path("real/htpasswd")).endsWith("dave:" + kHash + "\r\n"));
        QCOMPARE(modeText(statusOf(path("real/htpasswd")).st_mode), QStringLiteral("640"));
        QCOMPARE(entriesOf(path("real")), QStringList{"htpasswd"});
    }

    // A full disk or a file size limit: the old file stays, whether it would
    // have been replaced or rewritten in place.
    void noRoomKeepsTheOldFile_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("maxFileBytes");
        QTest::newRow("replaced, no room") << false << 0;
        QTest::newRow("replaced, room for part") << false << 100;
        QTest::newRow("in place, no room") << true << 0;
        QTest::newRow("in place, room for part") << true << 100;
    }
    void noRoomKeepsTheOldFile() {
        QFETCH(bool, inPlace);
        QFETCH(int, maxFileBytes);
        QVERIFY(QDir(dir.path()).mkdir("site"));
        const QString file = path("site/htpasswd");
        writeFile(file, kFile);
        if (inPlace) {
            // Only the file is nobody's to write, not the folder.
            QCOMPARE(chown(QFile::encodeName(file).constData(), NobodyUid(), NogroupGid()), 0);
        } else {
            QCOMPARE(chown(QFile::encodeName(path("site")).constData(), NobodyUid(), 0), 0);
            QCOMPARE(chown(QFile::encodeName(file).constData(), NobodyUid(), NogroupGid()), 0);
        }
        const int status = addDaveInChild(file, ChildSetup{rlim_t(maxFileBytes), true});
        QCOMPARE(status, asStatus(Error::NoRoom));
        QCOMPARE(readFile(file), kFile);
        QCOMPARE(entriesOf(path("site")), QStringList{"htpasswd"});
    }

    // kill -9 at any moment of a save: the file is the old one or the new one.
    void killedSaveLeavesOldOrNew() {
        const QString file = path("htpasswd");
        QByteArray old = kFile + "\r\n";
        for (int i = 0; i < 20000; ++i)
            old += "user" + QByteArray::number(i) + ':' + kHash + "\r\n";
        QByteArray changed;
        for (int round = 0; round < 12; ++round) {
            writeFile(file, old);
            PasswordFile edited = PasswordFile::fromBytes(old);
            edited.setHash(edited.findUser("alice"), "x" + QByteArray::number(round));
            edited.addUser("dave", kHash);
            changed = edited.toBytes();
            const pid_t pid = fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                edited.save(file);
                _exit(0);
            }
            QTest::qSleep(round * 4); // from before the lock to after the rename
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            const QByteArray after = readFile(file);
            QVERIFY2(after == old || after == changed, qPrintable(QString::number(round)));
        }
        // The lock of a killed save is taken over (at once when it names the
        // dead process, after ten seconds when it was killed before it did):
        // an update, which waits that long, goes ahead.
        QCOMPARE(addUserByUpdate(file, "erin"), Error::None);
        QVERIFY(readFile(file).endsWith("erin:" + kHash + "\r\n"));
    }

    void noRightsKeepsTheFile() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        QCOMPARE(chmod(QFile::encodeName(file).constData(), 0644), 0);
        const int status = addDaveInChild(file, ChildSetup{std::nullopt, true});
        QCOMPARE(status, asStatus(Error::NoRights));
        QCOMPARE(readFile(file), kFile);
    }

    // ---- making a file -----------------------------------------------------

    // The mode htpasswd -c gives a new file under the same umask.
    void createMakesTheModeHtpasswdMakes_data() {
        QTest::addColumn<int>("umaskValue");
        QTest::newRow("022") << 022;
        QTest::newRow("077") << 077;
        QTest::newRow("002") << 002;
        QTest::newRow("027") << 027;
    }
    void createMakesTheModeHtpasswdMakes() {
        QFETCH(int, umaskValue);
        const QString theirs = path("by-htpasswd");
        const QString ours = path("by-pwforge");
        const int htpasswd = QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("umask %1; htpasswd -cbB \"$0\" alice pw >/dev/null 2>&1")
                 .arg(umaskValue, 3, 8, QLatin1Char('0')),
             theirs});
        QCOMPARE(htpasswd, 0);
        const int status = RunInChild([&] {
            umask(mode_t(umaskValue));
            PasswordFile content;
            content.addUser("alice", kHash);
            return asStatus(PasswordFile::create(ours, content));
        });
        QCOMPARE(status, asStatus(Error::None));
        QCOMPARE(readFile(ours), "alice:" + kHash + "\n");
        QCOMPARE(modeText(statusOf(ours).st_mode), modeText(statusOf(theirs).st_mode));
    }

    void createOverAnExistingFileKeepsItsOwnerAndMode() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        QCOMPARE(chown(QFile::encodeName(file).constData(), 0, 33), 0);
        QCOMPARE(chmod(QFile::encodeName(file).constData(), 0640), 0);
        PasswordFile content;
        content.addUser("alice", kHash);
        QCOMPARE(PasswordFile::create(file, content), Error::None);
        QCOMPARE(readFile(file), "alice:" + kHash + "\n");
        QCOMPARE(statusOf(file).st_gid, gid_t(33));
        QCOMPARE(modeText(statusOf(file).st_mode), QStringLiteral("640"));
    }

    void createRefusesAFolderOrFifo() {
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
        const int status = RunInChild([&] {
            PasswordFile content;
            content.addUser("alice", kHash);
            const Error folder = PasswordFile::create(path("folder"), content);
            const Error fifo = PasswordFile::create(path("fifo"), content);
            return folder == Error::NotRegular && fifo == Error::NotRegular ? 0 : 1;
        });
        QCOMPARE(status, 0);
        QVERIFY(QFileInfo(path("folder")).isDir());
        QCOMPARE(statusOf(path("fifo")).st_mode & S_IFMT, mode_t(S_IFIFO));
    }

    // ---- read, edit and write in one step ----------------------------------

    void updateMissingFile() {
        const QString file = path("htpasswd");
        bool edited = false;
        QCOMPARE(PasswordFile::update(file, false,
                                      [&](PasswordFile&) {
                                          edited = true;
                                          return true;
                                      }),
                 Error::Missing);
        QVERIFY(!edited);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(PasswordFile::update(file, true, [](PasswordFile&) { return false; }),
                 Error::None);
        QVERIFY(!QFileInfo::exists(file)); // nothing to write, nothing made
        QCOMPARE(addUserByUpdate(file, "alice"), Error::None);
        QCOMPARE(readFile(file), "alice:" + kHash + "\n");
        // A folder that is not there is not made.
        QCOMPARE(addUserByUpdate(path("nowhere/htpasswd"), "alice"), Error::Missing);
        QCOMPARE(PasswordFile::create(path("nowhere/htpasswd"), PasswordFile()), Error::Missing);
        QVERIFY(!QFileInfo::exists(path("nowhere")));
    }

    void updateLeavesTheFileWhenTheEditDeclines() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        const ino_t before = statusOf(file).st_ino;
        QCOMPARE(PasswordFile::update(file, false,
                                      [](PasswordFile& read) {
                                          read.addUser("dave", "x");
                                          return false;
                                      }),
                 Error::None);
        QCOMPARE(readFile(file), kFile);
        QCOMPARE(statusOf(file).st_ino, before);
    }

    // Forty processes at once, each adding its own user: none is lost.
    void concurrentUpdatesLoseNobody() {
        const QString file = path("htpasswd");
        writeFile(file, kFile);
        constexpr int kWriters = 40;
        QList<pid_t> children;
        for (int i = 0; i < kWriters; ++i) {
            const pid_t pid = fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                alarm(60);
                _exit(asStatus(addUserByUpdate(file, "user" + QByteArray::number(i))));
            }
            children.append(pid);
        }
        int failures = 0;
        for (const pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
        }
        QCOMPARE(failures, 0);
        PasswordFile result;
        QCOMPARE(PasswordFile::read(file, &result), Error::None);
        QVERIFY(result.toBytes().startsWith(kFile + "\r\n"));
        for (int i = 0; i < kWriters; ++i)
            QVERIFY2(result.findUser("user" + QByteArray::number(i)) >= 0,
                     qPrintable(QString::number(i)));
        QCOMPARE(result.userCount(), 3 + kWriters);
        QCOMPARE(entriesOf(dir.path()), QStringList{"htpasswd"});
    }
};

QTEST_GUILESS_MAIN(PasswordFileDiskTest)
#include "test_passwordfile_disk.moc"
