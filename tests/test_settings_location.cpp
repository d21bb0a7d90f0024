// Where a user's settings go when the program folder belongs to someone
// else, as after a system-wide install. The checks run as an ordinary user:
// as root, the helper program drops its rights to "nobody" first.
#include "support/programrun.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kAdminSettings =
    "; set by the administrator\n[Settings]\nHidePassword=0\nLanguage=Intern\n";

struct Folders {
    QString program; // holds pwforge.ini (and, notionally, pwforge)
    QString config;  // XDG_CONFIG_HOME of the user
    QString userFile() const { return config + QStringLiteral("/pwforge/pwforge.ini"); }
    QString programFile() const { return program + QStringLiteral("/pwforge.ini"); }
};

// Gives `path` to the user the helper runs as.
void handOver(const QString& path) {
    QVERIFY(HandOverToNobody(path));
}

// Every entry of `folder` (hidden ones and lock files included) with its bytes.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot))
        contents.insert(name, readFile(dir.filePath(name)));
    return contents;
}

} // namespace

class SettingsLocationTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    QString helper;

    // Runs the helper as the ordinary user, or as whoever runs the tests;
    // its output, or a failure.
    QString runAsUser(const Folders& folders, const char* action, bool dropRights = true) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.config);
        environment.insert(QStringLiteral("HOME"), folders.config);
        environment.insert(QStringLiteral("PWFORGE_REGISTRY"),
                           folders.config + QStringLiteral("/registry"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folders.config);
        const QStringList arguments = {folders.program + QStringLiteral("/pwforge"),
                                       QLatin1String(action)};
        StartProgram(process, helper, arguments, dropRights);
        if (!process.waitForFinished(20000) || process.exitCode() != 0) {
            qWarning() << process.readAllStandardError();
            return QStringLiteral("<helper failed>");
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    Folders makeFolders(const QString& name, bool programFolderIsTheUsers) {
        const QString base = scratch.filePath(name);
        Folders folders{base + QStringLiteral("/lib/pwforge"), base + QStringLiteral("/config")};
        [&] {
            QVERIFY(QDir().mkpath(folders.program));
            QVERIFY(QDir().mkpath(folders.config));
            writeFile(folders.programFile(), kAdminSettings);
            QVERIFY(::chmod(QFile::encodeName(base).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(base + "/lib").constData(), 0755) == 0);
            handOver(folders.config);
            if (programFolderIsTheUsers) {
                handOver(folders.program);
                handOver(folders.programFile());
            } else {
                // As installed: the folder and the file can be read, not written.
                QVERIFY(::chmod(QFile::encodeName(folders.programFile()).constData(), 0444) == 0);
                QVERIFY(::chmod(QFile::encodeName(folders.program).constData(), 0555) == 0);
            }
        }();
        return folders;
    }

private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
        // The user must be able to run the helper: a copy in a folder they can read.
        helper = scratch.filePath(QStringLiteral("settings_as_user"));
        QVERIFY(QFile::copy(QStringLiteral(SETTINGS_AS_USER), helper));
        QVERIFY(::chmod(QFile::encodeName(helper).constData(), 0755) == 0);
    }

    // An installed program: the administrator's file gives the defaults, the
    // first change starts the user's own file as a copy of it, and from then
    // on the user's file is read and written.
    void installedProgramKeepsSettingsPerUser() {
        const Folders folders = makeFolders(QStringLiteral("installed"), false);
        QCOMPARE(runAsUser(folders, "read"), QStringLiteral("HidePassword=0\nLanguage=Intern\n"));
        QVERIFY(!QFileInfo::exists(folders.userFile()));

        QCOMPARE(runAsUser(folders, "window"), QStringLiteral("shown=0\n"));
        QCOMPARE(readFile(folders.userFile()), QByteArray("; set by the administrator\n[Settings]\n"
                                                          "HidePassword=1\nLanguage=Intern\n"));
        QCOMPARE(readFile(folders.programFile()), kAdminSettings);
        if (RunsAsRoot())
            QCOMPARE(QFileInfo(folders.userFile()).ownerId(), 65534u);

        QCOMPARE(runAsUser(folders, "read"), QStringLiteral("HidePassword=1\nLanguage=Intern\n"));
        QCOMPARE(runAsUser(folders, "window"), QStringLiteral("shown=1\n"));
        QCOMPARE(runAsUser(folders, "read"), QStringLiteral("HidePassword=0\nLanguage=Intern\n"));
        QCOMPARE(readFile(folders.programFile()), kAdminSettings);
    }

    // A program folder of the user's own (a portable copy) keeps its settings
    // there, and nothing goes to the user's configuration folder.
    void ownProgramFolderKeepsSettingsThere() {
        const Folders folders = makeFolders(QStringLiteral("portable"), true);
        QCOMPARE(runAsUser(folders, "window"), QStringLiteral("shown=0\n"));
        QCOMPARE(readFile(folders.programFile()),
                 QByteArray("; set by the administrator\n[Settings]\n"
                            "HidePassword=1\nLanguage=Intern\n"));
        QVERIFY(!QFileInfo::exists(folders.config + QStringLiteral("/pwforge")));
    }

    // Without the administrator's file the user's file starts empty.
    void installedProgramWithoutSettingsFile() {
        const Folders folders = makeFolders(QStringLiteral("bare"), false);
        QVERIFY(::chmod(QFile::encodeName(folders.program).constData(), 0755) == 0);
        QVERIFY(QFile::remove(folders.programFile()));
        QVERIFY(::chmod(QFile::encodeName(folders.program).constData(), 0555) == 0);
        QCOMPARE(runAsUser(folders, "read"), QStringLiteral("HidePassword=1\nLanguage=\n"));
        QCOMPARE(runAsUser(folders, "window"), QStringLiteral("shown=1\n"));
        QCOMPARE(readFile(folders.userFile()), QByteArray("[Settings]\nHidePassword=0\n"));
    }

    // The administrator's manifest gives an installed program its themed
    // look; a user who switches styles off in their own file gets the
    // classic one. Where the program folder is the user's, the manifest
    // alone decides, as ever.
    void userTurnsOffStylesOfAnInstalledProgram() {
        const Folders installed = makeFolders(QStringLiteral("styled"), false);
        QVERIFY(::chmod(QFile::encodeName(installed.program).constData(), 0755) == 0);
        writeFile(installed.program + QStringLiteral("/pwforge.exe.manifest"), "manifest\r\n");
        QVERIFY(::chmod(QFile::encodeName(installed.program).constData(), 0555) == 0);
        QCOMPARE(runAsUser(installed, "style"), QStringLiteral("style=Fusion\n"));
        QVERIFY(QDir().mkpath(installed.config + QStringLiteral("/pwforge")));
        writeFile(installed.userFile(), "[Settings]\nUseStyleXP=0\n");
        handOver(installed.config + QStringLiteral("/pwforge"));
        handOver(installed.userFile());
        QCOMPARE(runAsUser(installed, "style"), QStringLiteral("style=Windows\n"));

        const Folders portable = makeFolders(QStringLiteral("styledportable"), true);
        writeFile(portable.program + QStringLiteral("/pwforge.exe.manifest"), "manifest\r\n");
        writeFile(portable.programFile(), "[Settings]\nUseStyleXP=0\n");
        QCOMPARE(runAsUser(portable, "style"), QStringLiteral("style=Fusion\n"));
    }

    // A program folder installed for all users (the installation's marker
    // in it) is never changed by running the program, also by a user who
    // could write it, as root can: the defaults come from the file the
    // marker names, not from a settings file left in the folder; choices go
    // to the user's own file; switching styles off leaves the packaged
    // manifest. Runs as whoever runs the tests: root in CI.
    void installedProgramIsNotChangedByItsUsers() {
        const QString base = scratch.filePath(QStringLiteral("systemwide"));
        const Folders folders{base + QStringLiteral("/lib/pwforge"),
                              base + QStringLiteral("/config")};
        const QString defaults = base + QStringLiteral("/etc/pwforge/pwforge.ini");
        QVERIFY(QDir().mkpath(folders.program));
        QVERIFY(QDir().mkpath(folders.config));
        QVERIFY(QDir().mkpath(QFileInfo(defaults).path()));
        writeFile(defaults, kAdminSettings);
        writeFile(folders.program + QStringLiteral("/system-wide.ini"),
                  "; installed for all users\n[Install]\nDefaults=" + defaults.toUtf8() + "\n");
        writeFile(folders.program + QStringLiteral("/pwforge.exe.manifest"), "manifest\r\n");
        writeFile(folders.programFile(), "[Settings]\nHidePassword=1\nLanguage=English.lng\n");
        const QMap<QString, QByteArray> installed = contentsOf(folders.program);

        QCOMPARE(runAsUser(folders, "read", false),
                 QStringLiteral("HidePassword=0\nLanguage=Intern\n"));
        QCOMPARE(runAsUser(folders, "window", false), QStringLiteral("shown=0\n"));
        QCOMPARE(readFile(folders.userFile()), QByteArray("; set by the administrator\n[Settings]\n"
                                                          "HidePassword=1\nLanguage=Intern\n"));
        QCOMPARE(runAsUser(folders, "style", false), QStringLiteral("style=Fusion\n"));
        QCOMPARE(runAsUser(folders, "options", false), QStringLiteral("manifest=1\n"));
        QCOMPARE(runAsUser(folders, "style", false), QStringLiteral("style=Windows\n"));

        QCOMPARE(contentsOf(folders.program), installed);
        QCOMPARE(readFile(defaults), kAdminSettings);

        // A marker that names no absolute defaults file gives no defaults.
        QVERIFY(QFile::remove(folders.userFile()));
        writeFile(folders.program + QStringLiteral("/system-wide.ini"),
                  "[Install]\nDefaults=pwforge.ini\n");
        QCOMPARE(runAsUser(folders, "read", false), QStringLiteral("HidePassword=1\nLanguage=\n"));
    }

    void cleanupTestCase() {
        // Let the scratch folder go again.
        for (const char* name : {"installed", "portable", "bare", "styled", "styledportable"})
            ::chmod(QFile::encodeName(scratch.filePath(QLatin1String(name) + "/lib/pwforge"))
                        .constData(),
                    0755);
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "test_settings_location.moc"
