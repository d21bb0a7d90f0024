/*
 * Checks the manifest that the program keeps next to its executable: its content, where it goes,
 * when it is written or removed, and how its presence picks the visual style during start-up. Each
 * case points the program's paths into a new temporary folder with SetProgramPaths, uses Prepare
 * to put a manifest, a folder or a permission change at that spot, then compares the file's bytes
 * with ContentAt and the folder's listing with Entries. startUp runs PrepareStart with a restart
 * callback that only counts its calls and returns the row's answer, and applies the style only
 * when start-up carries on, mirroring the program's own order.
 */
#include "core/manifest.h"
#include "core/programstate.h"
#include "core/startup.h"
#include "support/childprocess.h"
#include "ui/programstyle.h"
#include "ui/visualstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The exact bytes expected for the base name "pwforge", ending in CRLF; the content rows derive
// their other names from it by replacing the name attribute.
const QByteArray kPwforgeManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
    "<assemblyIdentity processorArchitecture=\"x86\" version=\"1.1.0.0\" type=\"win32\" "
    "name=\"pwforge\"/>"
    "<description>Pwforge</description>"
    "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
    "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
    "publicKeyToken=\"6595b64144ccf1df\" language=\"*\" processorArchitecture=\"x86\"/>"
    "</dependentAssembly></dependency></assembly>\r\n";

// Content that the program never writes, so keeping it proves that an existing manifest was left
// untouched.
const QByteArray kForeignManifest = "<!-- placed here by someone else -->\n";

// What stands at the manifest's place before a case runs.
enum class Fixture { None, Manifest, ReadOnlyManifest, Folder, ReadOnlyProgramFolder };

// Returns false when the setup fails, so callers can stop the case with QVERIFY.
bool Prepare(const QTemporaryDir& folder, Fixture fixture) {
    const QString path = folder.filePath(QStringLiteral("pwforge.exe.manifest"));
    switch (fixture) {
    case Fixture::None:
        return true;
    case Fixture::Manifest:
    case Fixture::ReadOnlyManifest: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kForeignManifest) < 0)
            return false;
        file.close();
        // For a writable manifest the || stops short and the permissions stay as created; a
        // read-only one is left readable by its owner alone.
        return fixture == Fixture::Manifest || file.setPermissions(QFileDevice::ReadOwner);
    }
    case Fixture::Folder:
        return QDir(folder.path()).mkdir(QStringLiteral("pwforge.exe.manifest"));
    case Fixture::ReadOnlyProgramFolder:
        // Read and enter without write: nothing can be created in the folder.
        return QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    return false;
}

QByteArray ContentAt(const QString& path) {
    QFile file(path);
    // A missing file, a folder and an unreadable path all give an empty array, which is why the
    // rows with no manifest file expect QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QTemporaryDir& folder) {
    // Hidden entries are listed too, so a leftover temporary file starting with a dot still shows
    // up; sorting by name makes the lists comparable.
    return QDir(folder.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The base style under the program's own, or "<not the program's style>".
QString appliedStyle() {
    // The cast fails when the application's style is not ProgramStyle; otherwise the base style's
    // name is lowercased, as in "fusion" or "windows".
    const auto* style = dynamic_cast<const ProgramStyle*>(QApplication::style());
    return style ? style->baseStyle()->name().toLower()
                 : QStringLiteral("<not the program's style>");
}

} // namespace

class ManifestTest : public QObject {
    Q_OBJECT

    void useFolder(const QTemporaryDir& folder) {
        // ManifestPath is derived from this executable path, so it lands inside the temporary
        // folder.
        SetProgramPaths(folder.filePath(QStringLiteral("pwforge")));
    }

private slots:
    void content_data() {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("pwforge") << "pwforge" << kPwforgeManifest;
        QTest::newRow("renamed")
            << "hashtool"
            << QByteArray(kPwforgeManifest).replace("name=\"pwforge\"", "name=\"hashtool\"");
        // The quote and the ampersand in the name must come out as XML entities.
        QTest::newRow("quote in the name")
            << "a\"b&c"
            << QByteArray(kPwforgeManifest).replace("name=\"pwforge\"", "name=\"a&quot;b&amp;c\"");
    }
    void content() {
        QFETCH(QString, baseName);
        QFETCH(QByteArray, expected);
        QCOMPARE(ManifestContent(baseName), expected);
    }

    void pathFollowsTheExecutable() {
        // The suffix ".run" is dropped and ".exe.manifest" is appended to what remains.
        SetProgramPaths(QStringLiteral("/opt/tools/hashtool.run"));
        QCOMPARE(ManifestPath(), QStringLiteral("/opt/tools/hashtool.exe.manifest"));
    }

    void writeManifest_data() {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("contentAfter");
        QTest::newRow("missing") << Fixture::None << true << kPwforgeManifest;
        QTest::newRow("present, left untouched") << Fixture::Manifest << false << kForeignManifest;
        QTest::newRow("folder in its place") << Fixture::Folder << false << QByteArray();
        QTest::newRow("read-only program folder")
            << Fixture::ReadOnlyProgramFolder << false << QByteArray();
    }
    void writeManifest() {
        QFETCH(Fixture, fixture);
        QFETCH(bool, written);
        QFETCH(QByteArray, contentAfter);
        QTemporaryDir folder;
        useFolder(folder);
        QVERIFY(Prepare(folder, fixture));
        const QStringList before = Entries(folder);

        // The superuser writes into read-only folders: that case runs as the
        // user nobody, who may look into the folder but not write there.
        if (fixture == Fixture::ReadOnlyProgramFolder && geteuid() == 0) {
            // Others get read and enter rights, so the unprivileged child can reach the folder yet
            // still cannot write in it.
            QVERIFY(QFile::setPermissions(folder.path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther));
            // The child's result 1 or 0 reports whether WriteManifest succeeded there.
            const int wrote =
                RunInChild([] { return WriteManifest() ? 1 : 0; }, {std::nullopt, true});
            QCOMPARE(wrote, written ? 1 : 0);
        } else {
            QCOMPARE(WriteManifest(), written);
        }
        // Owner write is given back so that the listing can be read and QTemporaryDir can delete
        // the folder's contents.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QCOMPARE(ContentAt(ManifestPath()), contentAfter);
        if (!written)
            QCOMPARE(Entries(folder), before); // no temporary file left behind either
    }

    void removeManifest_data() {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("folderRemains");
        // Removal succeeds even for a read-only file, as deleting it needs the folder's write
        // right, not the file's; a folder at the path is left standing, yet the call still reports
        // success.
        QTest::newRow("read-only manifest") << Fixture::ReadOnlyManifest << false;
        QTest::newRow("writable manifest") << Fixture::Manifest << false;
        QTest::newRow("missing") << Fixture::None << false;
        QTest::newRow("folder in its place") << Fixture::Folder << true;
    }
    void removeManifest() {
        QFETCH(Fixture, fixture);
        QFETCH(bool, folderRemains);
        QTemporaryDir folder;
        useFolder(folder);
        QVERIFY(Prepare(folder, fixture));

        QVERIFY(RemoveManifest());
        QVERIFY(!QFileInfo(ManifestPath()).isFile());
        QCOMPARE(QFileInfo(ManifestPath()).isDir(), folderRemains);
    }

    void removeManifestLeavesALinkTargetAlone() {
        QTemporaryDir folder;
        useFolder(folder);
        const QString target = folder.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        // The manifest path becomes a link to a read-only file elsewhere; only the link may go,
        // while the target must survive with its permissions unchanged.
        QVERIFY(QFile::link(target, ManifestPath()));

        QVERIFY(RemoveManifest());
        QVERIFY(!QFileInfo(ManifestPath()).isSymLink());
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!(QFile::permissions(target) & QFileDevice::WriteOwner));
    }

    // A folder installed for all users is the package's: neither a missing
    // manifest is written nor a present one removed, whoever runs it.
    void installedForAllUsersKeepsTheFolderAsInstalled() {
        QTemporaryDir folder;
        useFolder(folder);
        // This marker file in the folder is what marks the installation as being for all users.
        QFile marker(folder.filePath(QStringLiteral("system-wide.ini")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        QVERIFY(!WriteManifest());
        QVERIFY(!QFileInfo::exists(ManifestPath()));

        QVERIFY(Prepare(folder, Fixture::Manifest));
        QVERIFY(!RemoveManifest());
        QCOMPARE(ContentAt(ManifestPath()), kForeignManifest);
    }

    void styleFollowsTheManifest_data() {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QString>("style");
        // Only an actual file at the manifest path gives the Fusion base; a missing one, or a
        // folder in its place, gives Windows.
        QTest::newRow("manifest present") << Fixture::Manifest << "fusion";
        QTest::newRow("manifest missing") << Fixture::None << "windows";
        QTest::newRow("folder in its place") << Fixture::Folder << "windows";
    }
    void styleFollowsTheManifest() {
        QFETCH(Fixture, fixture);
        QFETCH(QString, style);
        QTemporaryDir folder;
        useFolder(folder);
        QVERIFY(Prepare(folder, fixture));

        ApplyVisualStyle();
        QCOMPARE(appliedStyle(), style);
    }

    // The manifest step of start-up. The restart is only recorded here: this
    // test program must never start itself.
    void startUp_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("restartStarts");
        QTest::addColumn<bool>("carriesOn");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("style");
        const QByteArray stylesOff = "[Settings]\nUseStyleXP=0\n";
        // On a first start the manifest is written and the restart is called once and succeeds, so
        // this process stops; as it does not carry on, no style is checked.
        QTest::newRow("first start")
            << QByteArray() << Fixture::None << true << false << 1 << kPwforgeManifest << QString();
        QTest::newRow("manifest present") << QByteArray() << Fixture::Manifest << true << true << 0
                                          << kForeignManifest << "fusion";
        QTest::newRow("styles off")
            << stylesOff << Fixture::None << true << true << 0 << QByteArray() << "windows";
        QTest::newRow("styles off, manifest present")
            << stylesOff << Fixture::Manifest << true << true << 0 << kForeignManifest << "fusion";
        QTest::newRow("manifest cannot be written")
            << QByteArray() << Fixture::Folder << true << true << 0 << QByteArray() << "windows";
        // When the restart fails after the manifest was written, start-up carries on in this
        // process and already gets Fusion from the new manifest.
        QTest::newRow("restart cannot start")
            << QByteArray() << Fixture::None << false << true << 1 << kPwforgeManifest << "fusion";
    }
    void startUp() {
        QFETCH(QByteArray, settings);
        QFETCH(Fixture, fixture);
        QFETCH(bool, restartStarts);
        QFETCH(bool, carriesOn);
        QFETCH(int, restarts);
        QFETCH(QByteArray, manifest);
        QFETCH(QString, style);
        QTemporaryDir folder;
        QVERIFY(Prepare(folder, fixture));
        if (!settings.isEmpty()) {
            QFile ini(folder.filePath(QStringLiteral("pwforge.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(settings);
        }
        QStringList expectedEntries = Entries(folder);
        // Start-up may add only the manifest, and only where nothing stood at its place before.
        if (!manifest.isEmpty() && fixture == Fixture::None) {
            expectedEntries << QStringLiteral("pwforge.exe.manifest");
            expectedEntries.sort();
        }
        // A marker value: after carrying on, start-up must have read the settings and left
        // Language empty, while a start that ends early must leave it as set here.
        Settings.Language = QStringLiteral("not read");
        // The other style first, so that the check below sees start-up choose.
        QApplication::setStyle(style == QLatin1String("fusion") ? QStringLiteral("Windows")
                                                                : QStringLiteral("Fusion"));

        int calls = 0;
        const bool carriedOn = PrepareStart(folder.filePath(QStringLiteral("pwforge")), [&] {
            ++calls;
            return restartStarts;
        });

        // The style is applied only when start-up carries on, as the program itself does.
        if (carriedOn)
            ApplyVisualStyle();

        QCOMPARE(carriedOn, carriesOn);
        QCOMPARE(calls, restarts);
        QCOMPARE(ContentAt(folder.filePath(QStringLiteral("pwforge.exe.manifest"))), manifest);
        QCOMPARE(Entries(folder), expectedEntries); // nothing else written
        if (carriesOn) {
            QCOMPARE(appliedStyle(), style);
            QVERIFY(Settings.Language.isEmpty());
        } else {
            QCOMPARE(Settings.Language, QStringLiteral("not read")); // ends before the rest
        }
    }
};

QTEST_MAIN(ManifestTest)
#include "test_manifest.moc"
