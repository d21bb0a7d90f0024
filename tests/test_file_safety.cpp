// The program's own files under conditions a desktop meets now and then: a
// full disk, a FIFO or device in a file's place, two instances writing at
// once, files from Windows with a byte-order mark, a folder only an
// administrator may write. Whatever happens, no file is emptied, cut or mixed.

#include "core/hashlibrary.h"
#include "core/manifest.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/registrystore.h"
#include "support/childprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

using namespace RegistryStore;

namespace {

enum class Writer { SettingsFile, StoreFile, Manifest };

// A folder any user may enter (QTemporaryDir makes it private).
void openToEveryone(const QTemporaryDir& dir, mode_t mode = 0755) {
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), mode), 0);
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System,
                                  QDir::Name);
}

} // namespace

class FileSafetyTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("pwforge.ini")); }
    QString userStore() const { return storeFile(Root::CurrentUser); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        qputenv("PWFORGE_REGISTRY", dir.path().toUtf8());
        SetProgramPaths(dir.filePath(QStringLiteral("pwforge")));
    }

    void cleanup() {
        for (const QString& name : entriesOf(dir.path()))
            QFile::remove(dir.filePath(name));
    }

    // ---- a full disk -------------------------------------------------------

    // The size limit stands for a full disk. Each row names the step that
    // refuses, and the warning that step gives proves the write got that far:
    // the lock file (a few dozen bytes) is made before anything is written,
    // so a limit of zero stops at the lock, and only a limit that leaves room
    // for the lock but not for the file reaches the write itself.
    void fullDiskKeepsTheOldFile_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<qsizetype>("oldSize");
        QTest::addColumn<int>("maxFileBytes");
        QTest::addColumn<QString>("refusal"); // the refusing step's warning
        // The write's warning ends in the system's words for a size limit,
        // which follow the locale.
        const QString tooLarge =
            QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EFBIG)));
        const auto writeRefuses = [&tooLarge](const char* file) {
            return QStringLiteral("^Cannot write .*/%1: %2$")
                .arg(QRegularExpression::escape(file), tooLarge);
        };
        const QString settingsWriteRefuses = writeRefuses("pwforge.ini");
        const QString storeWriteRefuses = writeRefuses("HKEY_CURRENT_USER.reg");
        const QString manifestWriteRefuses = writeRefuses("pwforge.exe.manifest");
        // The lock is an flock on an empty lock file, which takes no room: even
        // with none at all, the write itself is what refuses.
        QTest::newRow("settings, no room: the write refuses")
            << Writer::SettingsFile << qsizetype(200) << 0 << settingsWriteRefuses;
        QTest::newRow("settings, 512 bytes of room: the write refuses")
            << Writer::SettingsFile << qsizetype(2000) << 512 << settingsWriteRefuses;
        QTest::newRow("settings, a little room: the write refuses")
            << Writer::SettingsFile << qsizetype(60000) << 4096 << settingsWriteRefuses;
        QTest::newRow("store, no room: the write refuses")
            << Writer::StoreFile << qsizetype(200) << 0 << storeWriteRefuses;
        QTest::newRow("store, 512 bytes of room: the write refuses")
            << Writer::StoreFile << qsizetype(2000) << 512 << storeWriteRefuses;
        QTest::newRow("store, a little room: the write refuses")
            << Writer::StoreFile << qsizetype(60000) << 4096 << storeWriteRefuses;
        QTest::newRow("manifest, no room: the write refuses")
            << Writer::Manifest << qsizetype(0) << 0 << manifestWriteRefuses;
        QTest::newRow("manifest, a little room: the write refuses")
            << Writer::Manifest << qsizetype(0) << 100 << manifestWriteRefuses;
    }
    void fullDiskKeepsTheOldFile() {
        QFETCH(Writer, writer);
        QFETCH(qsizetype, oldSize);
        QFETCH(int, maxFileBytes);
        QFETCH(QString, refusal);
        const QByteArray comment = "; " + QByteArray(70, '-') + "\n";
        QByteArray settings = "[Settings]\nHidePassword=1\n";
        QByteArray store = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n";
        while (settings.size() < oldSize) {
            settings += comment;
            store += comment;
        }
        writeFile(ini(), settings);
        writeFile(userStore(), store);

        enum Outcome { Refused, Written, RefusedElsewhere };
        const int status = RunInChild(
            [writer, refusal] {
                static QStringList warnings;
                qInstallMessageHandler(
                    [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                        if (type == QtWarningMsg)
                            warnings << message;
                    });
                bool written = false;
                switch (writer) {
                case Writer::SettingsFile:
                    written = WriteSetting(SettingKeys::HidePassword, QStringLiteral("0"));
                    break;
                case Writer::StoreFile:
                    written = setValue(Root::CurrentUser, "Software", "V",
                                       Value{kTypeString, "v"}) != kAccessDenied;
                    break;
                case Writer::Manifest:
                    written = WriteManifest();
                    break;
                }
                if (written)
                    return int(Written);
                if (!warnings.filter(QRegularExpression(refusal)).isEmpty())
                    return int(Refused);
                std::fprintf(stderr, "warnings: %s\n", qPrintable(warnings.join(" | ")));
                return int(RefusedElsewhere);
            },
            ChildSetup{rlim_t(maxFileBytes)});
        QVERIFY2(status != Written, "the write reported success");
        QVERIFY2(status != RefusedElsewhere, "another step refused (its warning is above)");
        QCOMPARE(status, int(Refused));
        QCOMPARE(readFile(ini()), settings);
        QCOMPARE(readFile(userStore()), store);
        QVERIFY(!QFileInfo::exists(ManifestPath())); // not even an empty one
        // No temporary file or lock is left behind.
        QCOMPARE(entriesOf(dir.path()),
                 QStringList({"HKEY_CURRENT_USER.reg", "pwforge.ini"}));
    }

    // ---- FIFOs and devices ---------------------------------------------------

    void fifoInPlaceOfAFileIsUnreadable() {
        QCOMPARE(mkfifo(QFile::encodeName(ini()).constData(), 0600), 0);
        QCOMPARE(mkfifo(QFile::encodeName(userStore()).constData(), 0600), 0);
        const QString library = dir.filePath(HashLibrary::fileName());
        QCOMPARE(mkfifo(QFile::encodeName(library).constData(), 0600), 0);
        // In a child with a time limit: a blocking open fails the case instead
        // of hanging the suite.
        const int status = RunInChild([library] {
            int failures = 0;
            failures += ReadSetting(SettingKeys::Language) != SettingKeys::Language.fallback;
            failures += WriteSetting(SettingKeys::HidePassword, QStringLiteral("1"));
            Value value;
            failures += queryValue(Root::CurrentUser, "Software", "V", &value) != kAccessDenied;
            failures += openKey(Root::CurrentUser, "Software") != kAccessDenied;
            failures += setValue(Root::CurrentUser, "", "V", Value{kTypeString, "v"}) !=
                        kAccessDenied;
            QString hash;
            failures += HashLibrary(library).hash("secret", 1, 2, &hash) !=
                        HashLibrary::Status::FileMissing;
            return failures;
        });
        QCOMPARE(status, 0);
        for (const QString& path : {ini(), userStore(), library})
            QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
    }

    void deviceAsSettingsFileReadsAsMissing() {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini()));
        const int status = RunInChild([] {
            return ReadSetting(SettingKeys::UseStyleXP) == SettingKeys::UseStyleXP.fallback &&
                           !WriteSetting(SettingKeys::UseStyleXP, QStringLiteral("0"))
                       ? 0
                       : 1;
        });
        QCOMPARE(status, 0);
        QVERIFY(QFileInfo(ini()).isSymLink());
    }

    // ---- the hash library ------------------------------------------------------

    // The loader's hardware subfolders of the program folder are never
    // searched: a library placed there is neither preferred to the real one
    // nor taken in its place.
    void hashLibraryIsLoadedFromExactlyItsPath_data() {
        QTest::addColumn<bool>("realLibraryPresent");
        QTest::addColumn<HashLibrary::Status>("status");
        QTest::newRow("present") << true << HashLibrary::Status::Ok;
        QTest::newRow("only in subfolders") << false << HashLibrary::Status::FileMissing;
    }
    void hashLibraryIsLoadedFromExactlyItsPath() {
        QFETCH(bool, realLibraryPresent);
        QFETCH(HashLibrary::Status, status);
        QTemporaryDir folder;
        const QString path = folder.filePath(HashLibrary::fileName());
        for (const char* subfolder :
             {"haswell", "tls", "x86_64", "glibc-hwcaps/x86-64-v3", "glibc-hwcaps/x86-64-v2"}) {
            QVERIFY(QDir(folder.path()).mkpath(QLatin1String(subfolder)));
            QVERIFY(QFile::copy(QStringLiteral(NO_ENTRY_POINT_LIBRARY),
                                folder.filePath(QLatin1String(subfolder) + "/libpwforge.so")));
        }
        if (realLibraryPresent)
            QVERIFY(QFile::copy(QStringLiteral(HASH_LIBRARY), path));
        HashLibrary library(path);
        QString hash;
        QCOMPARE(library.hash("secret", 0, 1, &hash), status);
        QCOMPARE(library.path(), path);
        if (realLibraryPresent)
            QCOMPARE(hash.size(), 13);
    }

    // ---- two instances ---------------------------------------------------------

    void twoInstancesKeepEachOthersSettings() {
        constexpr int kRounds = 150;
        writeFile(ini(), "[Settings]\n");
        const auto writeRounds = [](const char* key) {
            for (int i = 1; i <= kRounds; ++i)
                if (!WriteIni(IniFile, "Settings", key, QString::number(i)))
                    return 1;
            return 0;
        };
        const pid_t other = fork();
        if (other == 0)
            _exit(writeRounds("Language"));
        const int mine = writeRounds("HidePassword");
        int status = 0;
        QCOMPARE(waitpid(other, &status, 0), other);
        QCOMPARE(mine, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(ReadIni(IniFile, "Settings", "Language", ""), QString::number(kRounds));
        QCOMPARE(ReadIni(IniFile, "Settings", "HidePassword", ""), QString::number(kRounds));
    }

    void twoInstancesKeepEachOthersStoreValues() {
        constexpr int kRounds = 100;
        QCOMPARE(createKey(Root::CurrentUser, "Software"), kSuccess);
        const auto writeRounds = [](const char* name) {
            for (int i = 1; i <= kRounds; ++i)
                if (setValue(Root::CurrentUser, "Software", name,
                             Value{kTypeString, QByteArray::number(i)}) != kSuccess)
                    return 1;
            return 0;
        };
        const pid_t other = fork();
        if (other == 0)
            _exit(writeRounds("A"));
        const int mine = writeRounds("B");
        int status = 0;
        QCOMPARE(waitpid(other, &status, 0), other);
        QCOMPARE(mine, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const char* name : {"A", "B"}) {
            Value value;
            QCOMPARE(queryValue(Root::CurrentUser, "Software", name, &value), kSuccess);
            QCOMPARE(value.data, QByteArray::number(kRounds));
        }
    }

    // A call that writes nothing makes no store folder; the first write makes
    // it, and leaves no lock behind.
    void storeFolderIsMadeOnlyForAWrite() {
        const QString folder = dir.filePath(QStringLiteral("new/registry"));
        qputenv("PWFORGE_REGISTRY", folder.toUtf8());
        const long missing = setValue(Root::CurrentUser, "Missing", "V", Value{kTypeString, "v"});
        const bool madeEarly = QFileInfo::exists(folder);
        const long created = createKey(Root::CurrentUser, "Software");
        const QStringList entries = entriesOf(folder);
        qputenv("PWFORGE_REGISTRY", dir.path().toUtf8());
        QDir(dir.filePath(QStringLiteral("new"))).removeRecursively();
        QCOMPARE(missing, kNotFound);
        QVERIFY(!madeEarly);
        QCOMPARE(created, kSuccess);
        QCOMPARE(entries, QStringList{"HKEY_CURRENT_USER.reg"});
    }

    void heldLockMakesTheWriteFailAfterAShortWait() {
        writeFile(ini(), "[Settings]\nHidePassword=1\n");
        QLockFile held(ini() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(!WriteSetting(SettingKeys::HidePassword, QStringLiteral("0")));
        QCOMPARE(readFile(ini()), QByteArray("[Settings]\nHidePassword=1\n"));
        held.unlock();
        QVERIFY(WriteSetting(SettingKeys::HidePassword, QStringLiteral("0")));
    }

    // ---- encodings -----------------------------------------------------------

    void utf8MarkIsSkippedAndKept() {
        writeFile(ini(), "\xEF\xBB\xBF[Settings]\r\nLanguage=English.lng\r\n");
        QCOMPARE(ReadSetting(SettingKeys::Language), QStringLiteral("English.lng"));
        QVERIFY(WriteSetting(SettingKeys::HidePassword, QStringLiteral("1")));
        QVERIFY(WriteSetting(SettingKeys::Language, QStringLiteral("Deutsch.lng")));
        QCOMPARE(readFile(ini()),
                 QByteArray("\xEF\xBB\xBF[Settings]\r\nLanguage=Deutsch.lng\r\nHidePassword=1\r\n"));
    }

    void utf16FilesAreLeftAlone_data() {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QStringConverter::Encoding>("encoding");
        QTest::newRow("little endian") << QByteArray("\xFF\xFE") << QStringConverter::Utf16LE;
        QTest::newRow("big endian") << QByteArray("\xFE\xFF") << QStringConverter::Utf16BE;
    }
    void utf16FilesAreLeftAlone() {
        QFETCH(QByteArray, mark);
        QFETCH(QStringConverter::Encoding, encoding);
        QStringEncoder encode(encoding);
        const QByteArray settings = mark + QByteArray(encode(u"[Settings]\r\nLanguage=x.lng\r\n"));
        const QByteArray store =
            mark + QByteArray(encode(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                     u"[HKEY_CURRENT_USER\\Software]\r\n\"V\"=\"v\"\r\n"));
        writeFile(ini(), settings);
        writeFile(userStore(), store);

        QCOMPARE(ReadSetting(SettingKeys::Language), SettingKeys::Language.fallback);
        QVERIFY(!WriteSetting(SettingKeys::Language, QStringLiteral("y.lng")));
        Value value;
        QCOMPARE(queryValue(Root::CurrentUser, "Software", "V", &value), kAccessDenied);
        QCOMPARE(setValue(Root::CurrentUser, "Software", "W", Value{kTypeString, "w"}),
                 kAccessDenied);
        QCOMPARE(readFile(ini()), settings);
        QCOMPARE(readFile(userStore()), store);
    }

    // ---- a folder only the administrator may write -----------------------------

    void writableFileInALockedFolderIsRewrittenInPlace() {
        SKIP_UNLESS_ROOT();
        QTemporaryDir locked;
        openToEveryone(locked); // root's, read-only for everyone else
        const QString file = locked.filePath(QStringLiteral("pwforge.ini"));
        QByteArray old = "[Settings]\nHidePassword=1\n";
        for (int i = 0; i < 200; ++i)
            old += "; one of many comment lines that come before the new value\n";
        writeFile(file, old);
        QCOMPARE(chmod(QFile::encodeName(file).constData(), 0666), 0);
        const ChildSetup asNobody{std::nullopt, true};

        // With too little room the file keeps every byte, even in place. The
        // new value goes at the end of the section, after the old bytes: a
        // limit below the old size would refuse only bytes equal to the old
        // ones, so it lies between the old and the new size, where a writer
        // without its safeguards would leave the file half new.
        const QString value(3000, u'x');
        ChildSetup tight = asNobody;
        tight.maxFileBytes = rlim_t(old.size() + value.size() / 2);
        QCOMPARE(
            RunInChild(
                [file, value] { return WriteIni(file, "Settings", "Language", value) ? 1 : 0; },
                tight),
            0);
        QCOMPARE(readFile(file).size(), old.size()); // a size tells more than the common start
        QCOMPARE(readFile(file), old);

        QCOMPARE(RunInChild([file] { return WriteIni(file, "Settings", "HidePassword", "0") ? 0 : 1; },
                            asNobody),
                 0);
        QByteArray expected = old;
        expected.replace("HidePassword=1", "HidePassword=0");
        QCOMPARE(readFile(file), expected);
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_uid, uid_t(0));
        QCOMPARE(status.st_gid, gid_t(0));
        QCOMPARE(status.st_mode & 07777, mode_t(0666));
        QCOMPARE(entriesOf(locked.path()), QStringList{"pwforge.ini"});
    }

    void fileInAWritableFolderIsReplacedAtomically() {
        writeFile(ini(), "[Settings]\nHidePassword=1\n");
        const ino_t before = inodeOf(ini());
        QVERIFY(WriteSetting(SettingKeys::HidePassword, QStringLiteral("0")));
        QVERIFY(inodeOf(ini()) != before);
    }

    // ---- the tests' own fixtures -----------------------------------------------

    // A fixture that cannot be written ends the case that needed it, which
    // would otherwise test something other than it says. It runs in a child:
    // the failure recorded there is meant, and its report goes nowhere.
    void unwritableFixtureEndsTheCase() {
        const QString path = dir.filePath(QStringLiteral("missing/pwforge.ini"));
        const int status = RunInChild([path] {
            const int nowhere = ::open("/dev/null", O_WRONLY);
            if (nowhere < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0)
                return 2;
            try {
                writeFile(path, "[Settings]\n");
            } catch (...) {
                return 0;
            }
            return 1;
        });
        QVERIFY2(status != 1, "the case went on after its fixture could not be written");
        QCOMPARE(status, 0);
    }
};

QTEST_GUILESS_MAIN(FileSafetyTest)
#include "test_file_safety.moc"
