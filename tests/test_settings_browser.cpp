/*
 * Checks how UpdateBrowserIntegration writes and removes the browser's extension entry in a
 * registry store kept as files, which PWFORGE_REGISTRY points into a temporary folder, and how it
 * keeps the entry's GUID under IEIntGUID in the settings file. init points the store at that
 * folder and sets the program paths before every test, and cleanup deletes the store and the
 * settings file afterwards, so each test starts with no GUID and no keys. The tests cover making
 * and validating GUIDs, moving the entry between the "CU" and "LM" locations, removing it,
 * refusing malformed stored GUIDs, and failures to write the settings file or the store.
 */
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/guidtext.h"
#include "platform/registrystore.h"
#include "settings/browserintegration.h"
#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace RegistryStore;

namespace {

// The trailing backslash lets a GUID be appended to name the entry's own key, while the bare
// string names the parent key that removal must leave in place.
const QString kExtensions = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Extensions\\");

// Gives nullopt when the query fails, so a test can tell a missing value from one stored as an
// empty string; the stored bytes are read as UTF-8.
std::optional<QString> valueOf(Root root, const QString& key, const QString& name) {
    Value value;
    if (queryValue(root, key, name, &value) != kSuccess)
        return std::nullopt;
    return QString::fromUtf8(value.data);
}

// Any result of openKey other than kSuccess counts as absent, so this cannot tell a missing key
// from one that failed to open.
bool keyExists(Root root, const QString& key) {
    return openKey(root, key) == kSuccess;
}

// Reads the GUID straight from the settings file, the same place UpdateBrowserIntegration keeps it
// between calls.
QString storedGuid() {
    return ReadIni(IniFile, "Settings", "IEIntGUID", "");
}

} // namespace

class BrowserIntegrationTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Each test's registry store lives here; updateAnswersWhetherTheEntryStands points
    // PWFORGE_REGISTRY somewhere else, and the next init points it back.
    QString registryDir() const { return dir.filePath("registry"); }

    // Replaces the whole settings file with raw bytes, so a test can plant a GUID exactly as a
    // hand edit might leave it, surrounding spaces included.
    void writeSettings(const QByteArray& content) {
        QFile file(IniFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    // Runs before each test, so a store location that an earlier test redirected is reset here.
    void init() {
        QVERIFY(dir.isValid());
        qputenv("PWFORGE_REGISTRY", registryDir().toUtf8());
        // A program folder with a space and an umlaut, as a user may choose.
        QVERIFY(QDir(dir.path()).mkpath("Mein Programm ä"));
        SetProgramPaths(dir.filePath("Mein Programm ä/pwforge"));
    }
    // QFile::remove deletes only files, so a test that puts a folder at IniFile's path has to
    // remove that folder itself.
    void cleanup() {
        QDir(registryDir()).removeRecursively();
        QFile::remove(IniFile);
    }

    // 38 characters are 32 hex digits, 4 dashes and 2 braces; because all 100 land in a set, a
    // size of 100 shows that no two were equal.
    void createGuidGivesFreshUpperCaseGuids() {
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const QString guid = CreateGUID();
            QCOMPARE(guid.size(), 38);
            QVERIFY(GuidText::isWellFormed(guid));
            QCOMPARE(guid, guid.toUpper());
            seen.insert(guid);
        }
        QCOMPARE(seen.size(), 100);
    }

    // Either letter case is accepted, but braces and the 8-4-4-4-12 dash positions are fixed, and
    // any character that could add a key part (backslash, line break, trailing subkey) or is a
    // non-ASCII digit fails.
    void wellFormedGuids_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("upper") << "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}" << true;
        QTest::newRow("lower") << "{0a1b2c3d-4e5f-6789-abcd-ef0123456789}" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no braces") << "0A1B2C3D-4E5F-6789-ABCD-EF0123456789" << false;
        QTest::newRow("missing brace") << "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789" << false;
        QTest::newRow("not hex") << "{0A1B2C3D-4E5F-6789-ABCD-EF012345678G}" << false;
        QTest::newRow("dash moved") << "{0A1B2C3-D4E5F-6789-ABCD-EF0123456789}" << false;
        QTest::newRow("backslash") << "{0A1B2C3D-4E5F-6789-ABCD-EF01234567\\x}" << false;
        QTest::newRow("line break") << "{0A1B2C3D-4E5F-6789-ABCD-EF01234567\n9}" << false;
        QTest::newRow("subkey behind") << "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}\\X" << false;
        QTest::newRow("full-width digit")
            << QString::fromUtf8("{0A1B2C3D-4E5F-6789-ABCD-EF012345678１}") << false;
    }
    void wellFormedGuids() {
        QFETCH(QString, text);
        QFETCH(bool, wellFormed);
        QCOMPARE(GuidText::isWellFormed(text), wellFormed);
    }

    // "CU" has to write all seven values under the current user and nothing under the local
    // machine; Icon and HotIcon are the program path followed by ",1".
    void activeWritesTheEntry() {
        UpdateBrowserIntegration(true, "CU", true, true);
        const QString guid = storedGuid();
        QVERIFY(GuidText::isWellFormed(guid));
        const QString key = kExtensions + guid;
        const QString program = dir.filePath("Mein Programm ä/pwforge");
        QCOMPARE(valueOf(Root::CurrentUser, key, "CLSID"),
                 QStringLiteral("{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}"));
        QCOMPARE(valueOf(Root::CurrentUser, key, "ButtonText"), QStringLiteral("Pwforge"));
        QCOMPARE(valueOf(Root::CurrentUser, key, "Exec"), program);
        QCOMPARE(valueOf(Root::CurrentUser, key, "Icon"), program + ",1");
        QCOMPARE(valueOf(Root::CurrentUser, key, "HotIcon"), program + ",1");
        QCOMPARE(valueOf(Root::CurrentUser, key, "Default Visible"), QStringLiteral("YES"));
        QCOMPARE(valueOf(Root::CurrentUser, key, "MenuText"), QStringLiteral("Pwforge"));
        QVERIFY(!keyExists(Root::LocalMachine, key));

        // Besides the values, the store file's text must list CLSID, ButtonText and Exec as
        // "name"="value" lines in that order.
        QFile store(storeFile(Root::CurrentUser));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(store.readAll().contains("\"CLSID\"=\"{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}\"\n"
                                         "\"ButtonText\"=\"Pwforge\"\n"
                                         "\"Exec\"="));
    }

    // Activating a second time must reuse the stored GUID, and since only the machine-wide store
    // file exists, the current-user store was never written.
    void activatingAgainKeepsTheGuid() {
        UpdateBrowserIntegration(true, "LM", true, true);
        const QString guid = storedGuid();
        UpdateBrowserIntegration(true, "LM", true, true);
        QCOMPARE(storedGuid(), guid);
        QVERIFY(keyExists(Root::LocalMachine, kExtensions + guid));
        QCOMPARE(QDir(registryDir()).entryList(QDir::Files), QStringList{"HKEY_LOCAL_MACHINE.reg"});
    }

    void deactivatingRemovesUnderBothRoots() {
        UpdateBrowserIntegration(true, "CU", true, true);
        const QString guid = storedGuid();
        const QString key = kExtensions + guid;
        // A copy under the other root, as an earlier "LM" choice would have left it, has to be
        // removed even though this call names "CU".
        QCOMPARE(createKey(Root::LocalMachine, key), kSuccess); // left from an earlier choice

        UpdateBrowserIntegration(false, "CU", true, true);
        QVERIFY(!keyExists(Root::CurrentUser, key));
        QVERIFY(!keyExists(Root::LocalMachine, key));
        QVERIFY(keyExists(Root::CurrentUser, kExtensions));
        QCOMPARE(ReadIni(IniFile, "Settings", "IEIntGUID", "<none>"), QStringLiteral("<none>"));

        UpdateBrowserIntegration(true, "CU", true, true);
        QVERIFY(GuidText::isWellFormed(storedGuid()));
        QVERIFY(storedGuid() != guid);
    }

    // Switching from "CU" to "LM" keeps the same GUID and moves the key rather than copying it.
    void changingTheLocationMovesTheEntry() {
        UpdateBrowserIntegration(true, "CU", true, true);
        const QString key = kExtensions + storedGuid();
        UpdateBrowserIntegration(true, "LM", true, true);
        QCOMPARE(kExtensions + storedGuid(), key);
        QVERIFY(!keyExists(Root::CurrentUser, key));
        QCOMPARE(valueOf(Root::LocalMachine, key, "ButtonText"), QStringLiteral("Pwforge"));
    }

    void buttonAndMenuSwitches_data() {
        QTest::addColumn<bool>("showButton");
        QTest::addColumn<bool>("showMenu");
        QTest::newRow("both") << true << true;
        QTest::newRow("button only") << true << false;
        QTest::newRow("menu only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void buttonAndMenuSwitches() {
        QFETCH(bool, showButton);
        QFETCH(bool, showMenu);
        // This first call makes sure a MenuText value exists, so a second call with showMenu false
        // has to delete it and not merely skip writing it.
        UpdateBrowserIntegration(true, "CU", true, true); // the menu entry exists before
        UpdateBrowserIntegration(true, "CU", showButton, showMenu);
        const QString key = kExtensions + storedGuid();
        QCOMPARE(valueOf(Root::CurrentUser, key, "Default Visible"),
                 showButton ? QStringLiteral("YES") : QStringLiteral("NO"));
        QCOMPARE(valueOf(Root::CurrentUser, key, "MenuText"),
                 showMenu ? std::optional<QString>("Pwforge") : std::nullopt);
        // The other five values stay whatever the two switches are.
        for (const char* name : {"CLSID", "ButtonText", "Exec", "Icon", "HotIcon"})
            QVERIFY(valueOf(Root::CurrentUser, key, name).has_value());
    }

    void storedGuidWithSpacesIsReused() {
        const QString guid = "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}";
        // The spaces around the stored GUID must be trimmed before it is checked and reused; a
        // planted current-user key is then moved to the machine-wide root.
        writeSettings("[Settings]\nIEIntGUID= " + guid.toUtf8() + " \n");
        QCOMPARE(createKey(Root::CurrentUser, kExtensions + guid), kSuccess);
        UpdateBrowserIntegration(true, "LM", true, true);
        QCOMPARE(storedGuid(), guid);
        QVERIFY(!keyExists(Root::CurrentUser, kExtensions + guid));
        QVERIFY(keyExists(Root::LocalMachine, kExtensions + guid));
    }

    // The GUID comes from a file anyone can edit: one that is not a plain GUID
    // must not reach any other key, and the entry then gets a fresh GUID.
    void malformedGuidNeverNamesAKey_data() {
        // If any of these values were taken as a GUID, it would name a key other than one GUID key
        // directly below kExtensions.
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("another extension's name") << QByteArray("Other");
        QTest::newRow("subkey of a GUID")
            << QByteArray("{11111111-2222-3333-4444-555555555555}\\Child");
        QTest::newRow("parent reference") << QByteArray("..");
        QTest::newRow("one brace short") << QByteArray("{11111111-2222-3333-4444-555555555555");
    }
    void malformedGuidNeverNamesAKey() {
        QFETCH(QByteArray, stored);
        writeSettings("[Settings]\nIEIntGUID=" + stored + "\n");
        // Every row plants all four keys under both roots, so each bad value is checked against
        // the keys that every other value would name.
        const QStringList others = {
            kExtensions + "Other", kExtensions + "{11111111-2222-3333-4444-555555555555}\\Child",
            kExtensions + "..", kExtensions + "{11111111-2222-3333-4444-555555555555"};
        for (const Root root : {Root::CurrentUser, Root::LocalMachine}) {
            for (const QString& other : others) {
                QCOMPARE(createKey(root, other), kSuccess);
                QCOMPARE(setValue(root, other, "Keep", Value{kTypeString, "me"}), kSuccess);
            }
        }

        // The malformed value is first sent through activation, then put back and sent through
        // removal with the other location, so both paths are checked.
        UpdateBrowserIntegration(true, "CU", true, true);
        const QString fresh = storedGuid();
        QVERIFY(GuidText::isWellFormed(fresh));
        QCOMPARE(valueOf(Root::CurrentUser, kExtensions + fresh, "ButtonText"),
                 QStringLiteral("Pwforge"));
        UpdateBrowserIntegration(false, "CU", true, true);
        writeSettings("[Settings]\nIEIntGUID=" + stored + "\n");
        UpdateBrowserIntegration(false, "LM", true, true);

        for (const Root root : {Root::CurrentUser, Root::LocalMachine})
            for (const QString& other : others)
                QCOMPARE(valueOf(root, other, "Keep"), QStringLiteral("me"));
        // The fresh entry was removed by the "CU" deactivation, while every planted Keep value
        // survives both calls.
        QVERIFY(!keyExists(Root::CurrentUser, kExtensions + fresh));
    }

    void unwritableSettingsFileWritesNoEntryItCouldNotRemove() {
        SetProgramPaths(dir.filePath("Mein Programm ä/pwforge"));
        // With a folder in its place, the settings file cannot hold a GUID, and no key at all may
        // be written, not even kExtensions, since nothing could later name it for removal.
        QVERIFY(QDir().mkpath(IniFile)); // a folder where the settings file should be
        UpdateBrowserIntegration(true, "CU", true, true);
        QVERIFY(!keyExists(Root::CurrentUser, kExtensions));
        QVERIFY(QDir().rmdir(IniFile));
    }

    void storeThatCannotBeWrittenLeavesNoEntry() {
        // A folder where the machine-wide store file belongs makes that store fail; the GUID is
        // still saved, but the folder stays empty and no current-user key appears in its place.
        QVERIFY(QDir().mkpath(storeFile(Root::LocalMachine))); // unreadable store file
        UpdateBrowserIntegration(true, "LM", true, true);
        const QString guid = storedGuid();
        QVERIFY(GuidText::isWellFormed(guid));
        QVERIFY(QDir(storeFile(Root::LocalMachine)).isEmpty());
        QVERIFY(!keyExists(Root::CurrentUser, kExtensions + guid));
    }

    // What the update answers: the dialog tells the user from it.
    void updateAnswersWhetherTheEntryStands_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("storeWritable");
        QTest::addColumn<int>("answer");
        const int notWritten = int(BrowserEntry::NotWritten);
        QTest::newRow("written") << true << "CU" << true << int(BrowserEntry::Done);
        QTest::newRow("written for all users") << true << "LM" << true << int(BrowserEntry::Done);
        QTest::newRow("removed") << false << "LM" << false << int(BrowserEntry::Done);
        QTest::newRow("refused") << true << "CU" << false << notWritten;
        // Root is an administrator: its refusal has another reason.
        QTest::newRow("refused for all users")
            << true << "LM" << false
            << (::geteuid() == 0 ? notWritten : int(BrowserEntry::NeedsAdministrator));
    }
    void updateAnswersWhetherTheEntryStands() {
        QFETCH(bool, active);
        QFETCH(QString, location);
        QFETCH(bool, storeWritable);
        QFETCH(int, answer);
        // The store path runs through an ordinary file, so its folder cannot be made for any user.
        if (!storeWritable) {
            // Its folder would have to go below a file: not even root can write it.
            QFile file(dir.filePath("file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            qputenv("PWFORGE_REGISTRY", dir.filePath("file/registry").toUtf8());
            // The warning is expected only when writing; the "removed" row still answers Done
            // although the store cannot be reached.
            if (active)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("its folder cannot be made"));
        }
        QCOMPARE(int(UpdateBrowserIntegration(active, location, true, true)), answer);
        // The temporary folder outlives each test, so the blocking file is deleted here.
        QFile::remove(dir.filePath("file"));
    }

    // A write that fails half-way (here the last value finds the disk full)
    // takes back what it wrote: the browser would show a broken entry. With
    // nothing left, the GUID goes too (it stays while something may be left,
    // see storeThatCannotBeWrittenLeavesNoEntry).
    void halfWrittenEntryIsTakenBack() {
        // The first activation measures the size of the complete store file; the key is then
        // deleted, so the next write has to rewrite every value.
        UpdateBrowserIntegration(true, "CU", true, true);
        const QString guid = storedGuid();
        const qint64 fullSize = QFileInfo(storeFile(Root::CurrentUser)).size();
        QCOMPARE(deleteKey(Root::CurrentUser, kExtensions + guid), kSuccess);

        // ChildSetup gets a limit one byte below that size: if the complete file were 900 bytes,
        // only 899 could be written, so the last value fails, and the status is whatever the
        // update returned.
        const int status =
            RunInChild([] { return int(UpdateBrowserIntegration(true, "CU", true, true)); },
                       ChildSetup{rlim_t(fullSize - 1)});
        QCOMPARE(status, int(BrowserEntry::NotWritten));
        QVERIFY(!keyExists(Root::CurrentUser, kExtensions + guid));
        QVERIFY(keyExists(Root::CurrentUser, kExtensions));
        // Nothing of the entry remains, so the GUID is cleared too, while the parent kExtensions
        // key stays.
        QCOMPARE(storedGuid(), QString());
    }
};

QTEST_GUILESS_MAIN(BrowserIntegrationTest)
#include "test_settings_browser.moc"
