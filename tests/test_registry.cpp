/*
 * Tests a store that keeps registry keys and values in REGEDIT4 export files, one file per root,
 * in the folder that PWFORGE_REGISTRY names, plus clsRegistry, the object Registry() returns,
 * which calls that store with two-letter root abbreviations and format names. initTestCase points
 * the store at a temporary folder, and cleanup empties that folder after each test function. Most
 * tests check results in two ways: the returned error codes, and the store file's bytes read back
 * with readFile. A failed call must leave those bytes unchanged. RunInChild runs one store call in
 * a separate process so that it can face file permissions the test process itself would not meet.
 */
#include "platform/registrystore.h"
#include "settings/clsregistry.h"
#include "support/childprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace RegistryStore;

// Lets a Value be a QTest data column, as addColumn<Value> in valuesComeBackAsWritten_data needs.
Q_DECLARE_METATYPE(RegistryStore::Value)

namespace {

// A string-typed Value holding exactly the given bytes, with no encoding step, so rows can store
// invalid UTF-8 or NUL bytes.
Value stringValue(const QByteArray& text) {
    return Value{kTypeString, text};
}

} // namespace

// Every test function starts from an empty store folder. That folder lives as long as the test
// object, so its path stays the same across all tests.
class RegistryTest : public QObject {
    Q_OBJECT

    QTemporaryDir storeDir;
    // The CurrentUser file under whatever folder PWFORGE_REGISTRY names at the time of the call,
    // not at the time the test object was built.
    QString userFile() const { return storeFile(Root::CurrentUser); }

private slots:
    void initTestCase() {
        // Test mode keeps QStandardPaths away from the real user's data folders, so storeFolders
        // can ask for the default location and learn nothing about the machine.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(storeDir.isValid());
        qputenv("PWFORGE_REGISTRY", storeDir.path().toUtf8());
    }

    // Sets the variable back, because storeFolders and storeFolderThatCannotBeMadeFails point it
    // elsewhere, and a failed QCOMPARE returns before their own restore.
    void cleanup() {
        qputenv("PWFORGE_REGISTRY", storeDir.path().toUtf8());
        QDir dir(storeDir.path());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Owner permissions come back first, so a file that a failed
            // unreadableStoreFileIsLeftAlone left without permissions can still be removed.
            QFile::setPermissions(dir.filePath(name),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Folders need removeRecursively, since folderInPlaceOfTheStoreFileIsLeftAlone puts a
            // folder where the store file belongs.
            QFileInfo(dir.filePath(name)).isDir() ? QDir(dir.filePath(name)).removeRecursively()
                                                  : QFile::remove(dir.filePath(name));
        }
    }

    // ---- the store -------------------------------------------------------

    void storeFolders() {
        // The file takes the root's long name, here HKEY_LOCAL_MACHINE.reg, directly inside the
        // configured folder.
        QCOMPARE(storeFile(Root::LocalMachine),
                 QDir(storeDir.path()).filePath("HKEY_LOCAL_MACHINE.reg"));
        QVERIFY(storeFile(Root::None).isEmpty());

        // Without the variable, the user file goes under the generic data location and the machine
        // file under a fixed /var/lib path. The variable is set back before the comparisons, which
        // return early when they fail.
        qunsetenv("PWFORGE_REGISTRY");
        const QString user = storeFile(Root::CurrentUser);
        const QString machine = storeFile(Root::LocalMachine);
        qputenv("PWFORGE_REGISTRY", storeDir.path().toUtf8());
        QCOMPARE(user, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           "/pwforge/registry/HKEY_CURRENT_USER.reg");
        QCOMPARE(machine, QStringLiteral("/var/lib/pwforge/registry/HKEY_LOCAL_MACHINE.reg"));
    }

    // The key is given with a trailing backslash and is still accepted.
    void writesTheExportFormat() {
        QCOMPARE(createKey(Root::CurrentUser, "Software\\Vendor\\"), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "Software\\Vendor", "Path",
                          stringValue("C:\\Program \"x\"")),
                 kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "Software\\Vendor", "", stringValue("dflt")),
                 kSuccess);
        // A "Software" header is written although only "Software\Vendor" was created, so parents
        // get sections of their own. Backslashes are doubled and quotes are escaped, so C:\Program
        // "x" becomes "C:\\Program \"x\"". The empty value name is written as @.
        QCOMPARE(readFile(userFile()), QByteArray("REGEDIT4\n"
                                                  "\n"
                                                  "[HKEY_CURRENT_USER\\Software]\n"
                                                  "\n"
                                                  "[HKEY_CURRENT_USER\\Software\\Vendor]\n"
                                                  "\"Path\"=\"C:\\\\Program \\\"x\\\"\"\n"
                                                  "@=\"dflt\"\n"));
        // Only the root that was changed gets a file.
        QVERIFY(!QFile::exists(storeFile(Root::LocalMachine)));
    }

    // Each row pairs a value with the exact line it must produce. Text falls back to hex(1) bytes
    // when it holds a line break, a NUL or bytes that are not UTF-8. A DWORD is written
    // little-endian, so the bytes 01 02 03 ff read as ff030201. A one-byte DWORD cannot be written
    // that way and becomes hex(4):01. The type number inside hex() is written in hexadecimal, so
    // 0x20000 becomes hex(20000).
    void valuesComeBackAsWritten_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("text") << stringValue("Pwforge") << QByteArray("\"V\"=\"Pwforge\"");
        QTest::newRow("empty text") << stringValue("") << QByteArray("\"V\"=\"\"");
        QTest::newRow("umlauts") << stringValue("/opt/Prüfung/pwforge")
                                 << QByteArray("\"V\"=\"/opt/Prüfung/pwforge\"");
        QTest::newRow("text with line break")
            << stringValue("a\r\nb") << QByteArray("\"V\"=hex(1):61,0d,0a,62");
        QTest::newRow("text with NUL")
            << stringValue(QByteArray("ab\0", 3)) << QByteArray("\"V\"=hex(1):61,62,00");
        QTest::newRow("not UTF-8") << stringValue("\xff\xfe") << QByteArray("\"V\"=hex(1):ff,fe");
        QTest::newRow("dword") << Value{kTypeDword, QByteArray("\x01\x02\x03\xff", 4)}
                               << QByteArray("\"V\"=dword:ff030201");
        QTest::newRow("short dword")
            << Value{kTypeDword, QByteArray("\x01", 1)} << QByteArray("\"V\"=hex(4):01");
        QTest::newRow("binary") << Value{kTypeBinary, QByteArray("\x00\x10", 2)}
                                << QByteArray("\"V\"=hex:00,10");
        QTest::newRow("empty binary") << Value{kTypeBinary, {}} << QByteArray("\"V\"=hex:");
        QTest::newRow("multi") << Value{kTypeMultiString, QByteArray("a\0b\0\0", 5)}
                               << QByteArray("\"V\"=hex(7):61,00,62,00,00");
        QTest::newRow("none") << Value{kTypeNone, QByteArray("x")} << QByteArray("\"V\"=hex(0):78");
        QTest::newRow("large type") << Value{0x20000, {}} << QByteArray("\"V\"=hex(20000):");
    }
    void valuesComeBackAsWritten() {
        QFETCH(Value, value);
        QFETCH(QByteArray, line);
        QCOMPARE(createKey(Root::CurrentUser, "K"), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "K", "V", value), kSuccess);
        // The newlines on both sides make the expected text match a whole line, not part of one.
        QVERIFY(readFile(userFile()).contains("\n" + line + "\n"));
        Value read;
        // The lookup uses "k" and "v" in lower case, so this round trip also checks that lookups
        // ignore case.
        QCOMPARE(queryValue(Root::CurrentUser, "k", "v", &read), kSuccess);
        QCOMPARE(read.type, value.type);
        QCOMPARE(read.data, value.data);
    }

    void namesAreCaseInsensitiveAndKeepTheirCase() {
        QCOMPARE(createKey(Root::CurrentUser, "Software\\Vendor"), kSuccess);
        // The second spelling finds the existing key and adds no header, so the count below is 1.
        QCOMPARE(createKey(Root::CurrentUser, "SOFTWARE\\VENDOR"), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "software\\vendor", "MenuText", stringValue("a")),
                 kSuccess);
        // Writing the value again under the name "MENUTEXT" replaces the data "a" with "b". The
        // name keeps its first spelling, "MenuText".
        QCOMPARE(setValue(Root::CurrentUser, "SOFTWARE\\Vendor", "MENUTEXT", stringValue("b")),
                 kSuccess);
        const QByteArray file = readFile(userFile());
        QCOMPARE(file.count("[HKEY_CURRENT_USER\\Software\\Vendor]"), 1);
        QVERIFY(file.contains("\"MenuText\"=\"b\"\n"));
        QVERIFY(!file.contains("MENUTEXT"));
        QCOMPARE(openKey(Root::CurrentUser, "sOfTwArE"), kSuccess);
        QCOMPARE(deleteValue(Root::CurrentUser, "Software\\VENDOR", "menutext"), kSuccess);
        // Deleting Vendor leaves its parent Software in place, as the last check shows.
        QCOMPARE(deleteKey(Root::CurrentUser, "software\\vendor"), kSuccess);
        QCOMPARE(openKey(Root::CurrentUser, "Software\\Vendor"), kNotFound);
        QCOMPARE(openKey(Root::CurrentUser, "Software"), kSuccess);
    }

    // Every row runs against a store that holds A\B with value V. The call column selects which
    // store function errorCodes runs.
    void errorCodes_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<long>("expected");
        // The store holds "A\B" with value "V" in it.
        QTest::newRow("open missing key") << "open"
                                          << "A\\C"
                                          << "" << kNotFound;
        QTest::newRow("open parent") << "open"
                                     << "a"
                                     << "" << kSuccess;
        QTest::newRow("open root itself") << "open"
                                          << ""
                                          << "" << kSuccess;
        QTest::newRow("set into missing key") << "set"
                                              << "A\\C"
                                              << "V" << kNotFound;
        QTest::newRow("query missing value") << "query"
                                             << "A\\B"
                                             << "W" << kNotFound;
        QTest::newRow("query missing key") << "query"
                                           << "X"
                                           << "V" << kNotFound;
        QTest::newRow("delete missing value") << "deleteValue"
                                              << "A\\B"
                                              << "W" << kNotFound;
        QTest::newRow("delete value of missing key") << "deleteValue"
                                                     << "X"
                                                     << "V" << kNotFound;
        QTest::newRow("delete missing key") << "deleteKey"
                                            << "A\\C"
                                            << "" << kNotFound;
        // A key that still has subkeys, and the root itself, can't be deleted; the store answers
        // kAccessDenied.
        QTest::newRow("delete key with subkeys") << "deleteKey"
                                                 << "A"
                                                 << "" << kAccessDenied;
        QTest::newRow("delete a root") << "deleteKey"
                                       << ""
                                       << "" << kAccessDenied;
        // A leading backslash, an empty segment and a line break are each rejected as bad paths. A
        // line break would otherwise put a "[X]" header line into the file.
        QTest::newRow("leading backslash") << "create"
                                           << "\\A"
                                           << "" << kBadPathname;
        QTest::newRow("doubled backslash") << "create"
                                           << "A\\\\B"
                                           << "" << kBadPathname;
        QTest::newRow("line break in key") << "create"
                                           << "A\n[X]"
                                           << "" << kBadPathname;
        // A line break in a value name gets kInvalidParameter, not kBadPathname.
        QTest::newRow("line break in name") << "set"
                                            << "A\\B"
                                            << "V\n\"W\"" << kInvalidParameter;
    }
    void errorCodes() {
        QFETCH(QString, call);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(long, expected);
        QCOMPARE(createKey(Root::CurrentUser, "A\\B"), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "A\\B", "V", stringValue("x")), kSuccess);
        const QByteArray before = readFile(userFile());

        Value value;
        // If a row names a call that isn't listed below, result stays -1 and the comparison fails.
        long result = -1;
        if (call == "open")
            result = openKey(Root::CurrentUser, key);
        else if (call == "create")
            result = createKey(Root::CurrentUser, key);
        else if (call == "set")
            result = setValue(Root::CurrentUser, key, name, stringValue("y"));
        else if (call == "query")
            result = queryValue(Root::CurrentUser, key, name, &value);
        else if (call == "deleteValue")
            result = deleteValue(Root::CurrentUser, key, name);
        else if (call == "deleteKey")
            result = deleteKey(Root::CurrentUser, key);
        QCOMPARE(result, expected);
        // Any refusal must leave the store file byte for byte as it was before the call.
        if (result != kSuccess)
            QCOMPARE(readFile(userFile()), before);
    }

    void noRootIsAnInvalidHandle() {
        Value value;
        QCOMPARE(createKey(Root::None, "A"), kInvalidHandle);
        QCOMPARE(openKey(Root::None, "A"), kInvalidHandle);
        QCOMPARE(setValue(Root::None, "A", "V", stringValue("x")), kInvalidHandle);
        QCOMPARE(queryValue(Root::None, "A", "V", &value), kInvalidHandle);
        QCOMPARE(deleteValue(Root::None, "A", "V"), kInvalidHandle);
        QCOMPARE(deleteKey(Root::None, "A"), kInvalidHandle);
        // No root means no file, and also no folder, for any of the six calls.
        QVERIFY(QDir(storeDir.path()).isEmpty());
    }

    // A hand-edited store: everything the store does not own survives every change.
    void keepsWhatItDoesNotUnderstand() {
        // Content the store does not own: a comment, a value before any key, a section under
        // another root, and a deletion header. All of it must survive every change.
        const QByteArray foreign = "; a comment\r\n"
                                   "\"Loose\"=\"before any key\"\r\n"
                                   "[HKEY_LOCAL_MACHINE\\Elsewhere]\r\n"
                                   "\"Stray\"=\"under a foreign root\"\r\n"
                                   "[-HKEY_CURRENT_USER\\Removed]\r\n";
        const QByteArray oddInKey = "\"Broken\"=\"no closing quote\r\n"
                                    "\"Gone\"=-\r\n"
                                    "garbage \xff\x01 line\r\n"
                                    "[HKEY_USERS\\Foreign]\r\n"
                                    "\r\n";
        // "Drop" appears twice, the second time in lower case, so both sections merge into one
        // key. "Wrapped" continues onto the next line through a trailing backslash.
        writeFile(userFile(), "REGEDIT4\r\n\r\n" + foreign +
                                  "[HKEY_CURRENT_USER\\Keep]\r\n"
                                  "\"Wrapped\"=hex:01,02,\\\r\n"
                                  "  03,04\r\n"
                                  "\r\n"
                                  "[HKEY_CURRENT_USER\\Drop]\r\n"
                                  "\"V\"=\"1\"\r\n" +
                                  oddInKey + "\r\n[hkey_current_user\\drop]\r\n\"W\"=dword:2\r\n");

        Value wrapped;
        QCOMPARE(queryValue(Root::CurrentUser, "Keep", "Wrapped", &wrapped), kSuccess);
        // The continued hex line is joined into four bytes.
        QCOMPARE(wrapped.data, QByteArray("\x01\x02\x03\x04"));
        Value stray;
        // A section under HKEY_LOCAL_MACHINE is ignored even though it sits in the CurrentUser
        // file.
        QCOMPARE(queryValue(Root::CurrentUser, "Elsewhere", "Stray", &stray), kNotFound);
        QCOMPARE(queryValue(Root::CurrentUser, "Drop", "W", &stray), kSuccess);
        // dword:2 reads back as four little-endian bytes: 02 00 00 00.
        QCOMPARE(stray.data, QByteArray("\x02\0\0\0", 4));

        // Deleting Drop removes both of its headers and its V and W lines. The lines the store
        // cannot read stay where they were.
        QCOMPARE(deleteKey(Root::CurrentUser, "Drop"), kSuccess);
        // The new value goes after the last line of Keep, ahead of its blank line, with the file's
        // CRLF line ends kept.
        QCOMPARE(setValue(Root::CurrentUser, "Keep", "New", stringValue("n")), kSuccess);
        QCOMPARE(readFile(userFile()), "REGEDIT4\r\n\r\n" + foreign +
                                           "[HKEY_CURRENT_USER\\Keep]\r\n"
                                           "\"Wrapped\"=hex:01,02,\\\r\n"
                                           "  03,04\r\n"
                                           "\"New\"=\"n\"\r\n"
                                           "\r\n" +
                                           oddInKey + "\r\n");
        QCOMPARE(openKey(Root::CurrentUser, "Drop"), kNotFound);
    }

    // Each row is damaged or foreign content. After one change, the file must start with REGEDIT4
    // and still contain every original byte.
    void damagedStoreFilesAreExtendedNeverShortened_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no signature, no last line end") << QByteArray("just text");
        QTest::newRow("last line ends in a lone CR") << QByteArray(";\r\r");
        QTest::newRow("lone CRs inside lines") << QByteArray("REGEDIT4\r\r\n[A]\r\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\xff[\x00]\n\"\x00\"=\n\xfe\xff\n", 15);
        QTest::newRow("unclosed header")
            << QByteArray("REGEDIT4\n[HKEY_CURRENT_USER\\A\n\"V\"=\"\"\n");
        QByteArray huge = "REGEDIT4\n\n";
        // Comment lines of 1003 bytes, repeated until the file reaches 20 MiB.
        const QByteArray filler = "; " + QByteArray(1000, '-') + "\n";
        while (huge.size() < 20 * 1024 * 1024)
            huge += filler;
        QTest::newRow("huge") << huge;
    }
    void damagedStoreFilesAreExtendedNeverShortened() {
        QFETCH(QByteArray, content);
        writeFile(userFile(), content);
        // A file the store can't read simply has no key "A". Reading it is not an error.
        QCOMPARE(openKey(Root::CurrentUser, "A"), kNotFound);
        QCOMPARE(createKey(Root::CurrentUser, "A"), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, "A", "V", stringValue("v")), kSuccess);
        const QByteArray after = readFile(userFile());
        QVERIFY(after.startsWith("REGEDIT4"));
        QVERIFY(after.contains(content));
        Value value;
        QCOMPARE(queryValue(Root::CurrentUser, "A", "V", &value), kSuccess);
        QCOMPARE(value.data, QByteArray("v"));
    }

    // A change refused for the store file's sake says why on standard error.
    void unusableStoreFileSaysWhy() {
        // A UTF-16 byte order mark and wide characters. ignoreMessage fails the test if no warning
        // matching the pattern is emitted.
        writeFile(userFile(), QByteArray("\xFF\xFE[\0H\0", 6));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Cannot change .*UTF-16")));
        QCOMPARE(createKey(Root::CurrentUser, "A"), kAccessDenied);
    }

    void folderInPlaceOfTheStoreFileIsLeftAlone() {
        QVERIFY(QDir(storeDir.path()).mkdir("HKEY_CURRENT_USER.reg"));
        // Creating and opening both report kAccessDenied. The folder stays in place and stays
        // empty.
        QCOMPARE(createKey(Root::CurrentUser, "A"), kAccessDenied);
        QCOMPARE(openKey(Root::CurrentUser, "A"), kAccessDenied);
        QVERIFY(QFileInfo(userFile()).isDir());
        QVERIFY(QDir(userFile()).isEmpty());
    }

    // Root reads any file, so the write is tried as the user nobody, who may
    // enter the store folder but not read the file.
    void unreadableStoreFileIsLeftAlone() {
        writeFile(userFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n");
        // The file gets no permissions at all. The folder gets read and execute for others, so
        // another user can list it but can't open the file.
        QFile::setPermissions(userFile(), QFileDevice::Permissions());
        QVERIFY(QFile::setPermissions(storeDir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
        // The child process is asked to switch users only when the test runs with effective user
        // id 0. It exits with 0 exactly when setValue returns kAccessDenied.
        const int status = RunInChild(
            [this] {
                return setValue(Root::CurrentUser, "A", "V", stringValue("v")) == kAccessDenied ? 0
                                                                                                : 1;
            },
            {std::nullopt, geteuid() == 0});
        QCOMPARE(status, 0);
        // Read access comes back only so the test can confirm that the content is unchanged.
        QFile::setPermissions(userFile(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(userFile()), QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n"));
    }

    void storeFolderThatCannotBeMadeFails() {
        // A regular file sits where the store folder's parent should be, so the folder can't be
        // created.
        const QString blocker = QDir(storeDir.path()).filePath("blocker");
        writeFile(blocker, "not a folder");
        qputenv("PWFORGE_REGISTRY", (blocker + "/registry").toUtf8());
        // Reading reports a missing key, while writing reports kAccessDenied. The blocking file
        // keeps its bytes.
        QCOMPARE(openKey(Root::CurrentUser, "A"), kNotFound);
        QCOMPARE(createKey(Root::CurrentUser, "A"), kAccessDenied);
        QCOMPARE(readFile(blocker), QByteArray("not a folder"));
    }

    // ---- clsRegistry -----------------------------------------------------

    void rootAbbreviations_data() {
        // Abbreviations are matched without regard to case: "cu", "Lm" and "pd" all select their
        // roots.
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<Root>("root");
        QTest::newRow("CR") << "CR" << Root::ClassesRoot;
        QTest::newRow("cu") << "cu" << Root::CurrentUser;
        QTest::newRow("Lm") << "Lm" << Root::LocalMachine;
        QTest::newRow("US") << "US" << Root::Users;
        QTest::newRow("pd") << "pd" << Root::PerformanceData;
        QTest::newRow("CC") << "CC" << Root::CurrentConfig;
        QTest::newRow("DD") << "DD" << Root::DynData;
    }
    void rootAbbreviations() {
        QFETCH(QString, abbreviation);
        QFETCH(Root, root);
        clsRegistry& registry = Registry();
        // SetValue creates the missing keys Software\A and Software\A\B along the way.
        QVERIFY(registry.SetValue(abbreviation, "Software\\A\\B", "V", "x", "STRING"));
        QCOMPARE(openKey(root, "Software\\A"), kSuccess);
        QVERIFY(registry.DeleteValue(abbreviation, "Software\\A\\B", "V"));
        // A cannot be deleted while B is still below it.
        QVERIFY(!registry.DeleteKey(abbreviation, "Software\\A"));
        QVERIFY(registry.DeleteKey(abbreviation, "Software\\A\\B"));
        // Afterwards only the file of the selected root exists in the folder.
        QCOMPARE(QDir(storeDir.path()).entryList(QDir::Files),
                 QStringList{storeFile(root).section('/', -1)});
    }

    // Only exact two-letter abbreviations are accepted. Padding with spaces, an empty string and
    // the long root name all fail.
    void unknownRootMakesEveryMethodFail_data() {
        QTest::addColumn<QString>("abbreviation");
        QTest::newRow("unknown") << "XX";
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << " CU ";
        QTest::newRow("long name") << "HKEY_CURRENT_USER";
    }
    void unknownRootMakesEveryMethodFail() {
        QFETCH(QString, abbreviation);
        clsRegistry& registry = Registry();
        // A valid write first, so that there is a file to compare against and to count.
        QVERIFY(registry.SetValue("CU", "K", "V", "x", "STRING"));
        const QByteArray before = readFile(userFile());
        QVERIFY(!registry.SetValue(abbreviation, "K", "V", "y", "STRING"));
        QVERIFY(!registry.DeleteValue(abbreviation, "K", "V"));
        QVERIFY(!registry.DeleteKey(abbreviation, "K"));
        QCOMPARE(readFile(userFile()), before);
        QCOMPARE(QDir(storeDir.path()).entryList(QDir::Files).size(), 1);
    }

    // Format names are matched without regard to case. DWORD takes the first four bytes of the
    // text and pads shorter text with NUL bytes, so "ab" becomes 61 62 00 00. An unknown or empty
    // format stores the text's bytes as type none.
    void valueFormats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("string, no NUL") << "STRING"
                                        << "abc" << kTypeString << QByteArray("abc");
        QTest::newRow("string, lower case") << "string"
                                            << "abc" << kTypeString << QByteArray("abc");
        QTest::newRow("string, umlauts kept whole")
            << "String"
            << "Prüfung" << kTypeString << QByteArray("Prüfung");
        QTest::newRow("multi") << "MULTI"
                               << "a" << kTypeMultiString << QByteArray("a");
        QTest::newRow("binary") << "binary"
                                << "ab" << kTypeBinary << QByteArray("ab");
        QTest::newRow("dword, four bytes") << "DWORD" << QString::fromLatin1("\x01\x02\x03\x04")
                                           << kTypeDword << QByteArray("\x01\x02\x03\x04");
        QTest::newRow("dword, first four of more") << "dword"
                                                   << "abcdef" << kTypeDword << QByteArray("abcd");
        QTest::newRow("dword, short text padded") << "DWORD"
                                                  << "ab" << kTypeDword << QByteArray("ab\0\0", 4);
        QTest::newRow("dword, empty is NUL") << "DWORD"
                                             << "" << kTypeDword << QByteArray(4, '\0');
        QTest::newRow("unknown format") << "TEXT"
                                        << "abc" << kTypeNone << QByteArray("abc");
        QTest::newRow("empty format") << ""
                                      << "abc" << kTypeNone << QByteArray("abc");
    }
    void valueFormats() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QVERIFY(Registry().SetValue("CU", "Software\\New\\Key", "Value", text, format));
        // The parent key Software\New exists afterwards, made by SetValue itself.
        QCOMPARE(openKey(Root::CurrentUser, "Software\\New"), kSuccess);
        Value value;
        QCOMPARE(queryValue(Root::CurrentUser, "Software\\New\\Key", "Value", &value), kSuccess);
        QCOMPARE(value.type, type);
        QCOMPARE(value.data, data);
    }

    void missingThingsGiveFalse() {
        clsRegistry& registry = Registry();
        // Missing keys and missing values make DeleteKey and DeleteValue return false rather than
        // succeed.
        QVERIFY(!registry.DeleteKey("CU", "Software\\Missing"));
        QVERIFY(!registry.DeleteValue("CU", "Software\\Missing", "V"));
        QCOMPARE(openKey(Root::CurrentUser, "Software\\Missing"), kNotFound);

        QVERIFY(registry.SetValue("CU", "Software\\Here", "V", "x", "STRING"));
        QVERIFY(!registry.DeleteValue("CU", "Software\\Here", "Other"));
        QVERIFY(registry.DeleteValue("CU", "Software\\Here", "V"));
        // A second delete of the same value fails, and removing a key's last value leaves the key
        // in place.
        QVERIFY(!registry.DeleteValue("CU", "Software\\Here", "V"));
        QCOMPARE(openKey(Root::CurrentUser, "Software\\Here"), kSuccess);
    }

    // Registry() returns the same object on every call.
    void oneInstance() { QCOMPARE(&Registry(), &Registry()); }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "test_registry.moc"
