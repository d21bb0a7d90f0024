/*
 * Tests the ini reader and writer (ReadIni, WriteIni), WriteSetting and FileExists by writing
 * exact bytes into a file in one shared temporary folder, calling the function, and comparing the
 * returned text or the bytes read back with readFile. Table-driven slots pair a `_data` slot that
 * lists rows with a slot that runs one row. The cleanup slot removes the file after each run, so
 * every row and test starts without one. Tests that need a user without write rights are skipped
 * unless run as root and do their work in a child from RunInChild.
 */
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "support/childprocess.h"
#include "support/testfiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The same path serves every test, so the tests depend on cleanup to start from a missing
    // file.
    QString ini() const { return dir.filePath(QStringLiteral("pwforge.ini")); }

private slots:
    // Qt calls this after every test function and after every data row; removing a file that was
    // never made simply returns false.
    void cleanup() { QFile::remove(ini()); }

    // Each row gives the file's bytes, a key looked up in section "Settings", and the expected
    // text, where "dflt" means the caller's default came back.
    void reads_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray basic = "[Settings]\r\nLanguage=English.lng\r\nUseStyleXP=0\r\n";
        QTest::newRow("plain") << basic << "Language"
                               << "English.lng";
        QTest::newRow("key case") << basic << "LANGUAGE"
                                  << "English.lng";
        QTest::newRow("section case") << QByteArray("[settings]\nLanguage=x\n") << "Language"
                                      << "x";
        QTest::newRow("missing key") << basic << "HidePassword"
                                     << "dflt";
        // Section name, key and value are trimmed at both ends but inner spaces stay: "  a b  "
        // reads as "a b".
        QTest::newRow("spaces around")
            << QByteArray("[ Settings ]\n  Language  =  a b  \n") << "Language"
            << "a b";
        QTest::newRow("tab around") << QByteArray("[Settings]\n\tLanguage\t=\tx\t\n") << "Language"
                                    << "x";
        // An empty value counts as absent, as does one that is blank after trimming, so both give
        // the default.
        QTest::newRow("empty value") << QByteArray("[Settings]\nLanguage=\n") << "Language"
                                     << "dflt";
        QTest::newRow("blank value") << QByteArray("[Settings]\nLanguage=   \n") << "Language"
                                     << "dflt";
        // One pair of matching quotes is stripped and everything inside is kept, spaces included;
        // a mismatched pair is returned as written.
        QTest::newRow("double quotes") << QByteArray("[Settings]\nLanguage=\" x \"\n") << "Language"
                                       << " x ";
        QTest::newRow("single quotes") << QByteArray("[Settings]\nLanguage='x'\n") << "Language"
                                       << "x";
        QTest::newRow("unmatched quotes") << QByteArray("[Settings]\nLanguage=\"x'\n") << "Language"
                                          << "\"x'";
        // A comment line's name is its whole text before "=", ";" included:
        // it never stands for the key after the ";".
        QTest::newRow("comment line") << QByteArray("[Settings]\n;Language=x\n") << "Language"
                                      << "dflt";
        QTest::newRow("indented comment line")
            << QByteArray("[Settings]\n  ; Language=x\n") << "Language"
            << "dflt";
        QTest::newRow("comment line before the key")
            << QByteArray("[Settings]\n;Language=x\nLanguage=y\n") << "Language"
            << "y";
        // Within a value, ";" is plain text and does not start a comment.
        QTest::newRow("semicolon kept") << QByteArray("[Settings]\nLanguage=a ; b\n") << "Language"
                                        << "a ; b";
        QTest::newRow("first key wins")
            << QByteArray("[Settings]\nLanguage=1\nlanguage=2\n") << "Language"
            << "1";
        // Only the first section named "Settings" (in any case) is searched: A=1 is there and
        // Language is not, so the later [SETTINGS] is never reached.
        QTest::newRow("first section only")
            << QByteArray("[Settings]\nA=1\n[Other]\n[SETTINGS]\nLanguage=2\n") << "Language"
            << "dflt";
        QTest::newRow("other section")
            << QByteArray("[Other]\nLanguage=x\n[Settings]\nLanguage=y\n") << "Language"
            << "y";
        QTest::newRow("before any section") << QByteArray("Language=x\n[Settings]\n") << "Language"
                                            << "dflt";
        QTest::newRow("line without equals") << QByteArray("[Settings]\nLanguage\n") << "Language"
                                             << "dflt";
        QTest::newRow("equals in value") << QByteArray("[Settings]\nLanguage=a=b\n") << "Language"
                                         << "a=b";
        QTest::newRow("last line without end") << QByteArray("[Settings]\nLanguage=x") << "Language"
                                               << "x";
        QTest::newRow("utf-8 value")
            << QByteArray("[Settings]\nLanguage=Español.lng\n") << "Language"
            << "Español.lng";
        QTest::newRow("empty file") << QByteArray() << "Language"
                                    << "dflt";
        // The explicit length keeps the embedded NUL bytes, since construction from a bare char
        // pointer would stop at the first NUL.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01[\n=\x00\n", 8) << "Language"
                                << "dflt";
        // 28 counts every byte: 3 before "[Settings]", 10 for it, then the newline, 11 for
        // "Language=ok", its newline, and the final \xff\x00.
        QTest::newRow("binary around")
            << QByteArray("\xfe\x00\n[Settings]\nLanguage=ok\n\xff\x00", 28) << "Language"
            << "ok";
    }
    // Each row writes its content, then reads its key from "Settings" with "dflt" as the default.
    void reads() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeFile(ini(), content);
        QCOMPARE(ReadIni(ini(), QStringLiteral("Settings"), key, QStringLiteral("dflt")), expected);
    }

    // A missing file and a path that names a folder both give the default.
    void missingFileGivesDefault() {
        QCOMPARE(ReadIni(ini(), "Settings", "UseStyleXP", "1"), QStringLiteral("1"));
        QCOMPARE(ReadIni(dir.path(), "Settings", "UseStyleXP", "1"), QStringLiteral("1"));
    }

    // A 20000-byte value comes back cut to 10239 characters.
    void longValueIsCutAsThePlatformCutsIt() {
        writeFile(ini(), "[Settings]\nLanguage=" + QByteArray(20000, 'x') + "\n");
        QCOMPARE(ReadIni(ini(), "Settings", "Language", ""), QString(10239, QLatin1Char('x')));
        // a cut never splits a character
        writeFile(ini(), "[Settings]\nLanguage=" + QByteArray(10238, 'x') + "ä\n");
        // Here 10238 x's plus the two UTF-8 bytes of ä make 10240 bytes; keeping only the first
        // byte of ä would split it, so the whole character goes and 10238 remain.
        QCOMPARE(ReadIni(ini(), "Settings", "Language", ""), QString(10238, QLatin1Char('x')));
    }

    // A "before" of "<missing>" means no file is written first; "after" is the exact content
    // expected on disk.
    void writes_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray("<missing>") << "Language"
                                  << "Intern" << QByteArray("[Settings]\nLanguage=Intern\n");
        // The key is found despite case and spaces, then rewritten with the caller's spelling and
        // no spaces; the line keeps its CRLF ending.
        QTest::newRow("replace in place, crlf kept")
            << QByteArray("; mine\r\n[SETTINGS]\r\nlanguage = old\r\nUseStyleXP=1\r\n")
            << "Language"
            << "new" << QByteArray("; mine\r\n[SETTINGS]\r\nLanguage=new\r\nUseStyleXP=1\r\n");
        // A new key goes directly after the section's last line that is not blank, ahead of the
        // blank line that comes before the next section.
        QTest::newRow("append to section before blank lines")
            << QByteArray("[Settings]\nA=1\n\n[Other]\nB=2\n") << "Language"
            << "x" << QByteArray("[Settings]\nA=1\nLanguage=x\n\n[Other]\nB=2\n");
        QTest::newRow("new section at end, last line ended")
            << QByteArray("[Other]\nB=2") << "Language"
            << "x" << QByteArray("[Other]\nB=2\n[Settings]\nLanguage=x\n");
        // A trailing lone CR counts as the end of the last line and becomes "\n" before the new
        // section is added.
        QTest::newRow("last line ends in a lone CR")
            << QByteArray("[Other]\nB=2\r") << "Language"
            << "x" << QByteArray("[Other]\nB=2\n[Settings]\nLanguage=x\n");
        QTest::newRow("only a lone CR") << QByteArray("[Other\r") << "Language"
                                        << "x" << QByteArray("[Other\n[Settings]\nLanguage=x\n");
        QTest::newRow("odd lines kept")
            << QByteArray("junk line\n\xff\xfe\n[Settings]\nnoequals\nLanguage=a\n") << "Language"
            << "b" << QByteArray("junk line\n\xff\xfe\n[Settings]\nnoequals\nLanguage=b\n");
        QTest::newRow("comment line kept")
            << QByteArray("[Settings]\n;Language=old\n") << "Language"
            << "new" << QByteArray("[Settings]\n;Language=old\nLanguage=new\n");
        // Only the first "Settings" section is changed; the second one keeps Language=2.
        QTest::newRow("only first section changed")
            << QByteArray("[Settings]\nA=1\n[Settings]\nLanguage=2\n") << "Language"
            << "3" << QByteArray("[Settings]\nA=1\nLanguage=3\n[Settings]\nLanguage=2\n");
        // An empty value is written as "Key=", which then reads back as the default (see the round
        // trip below).
        QTest::newRow("empty value") << QByteArray("[Settings]\nIEIntGUID={X}\n") << "IEIntGUID"
                                     << "" << QByteArray("[Settings]\nIEIntGUID=\n");
    }
    // Checks the exact bytes and then a read-back, which gives the default for an empty value, as
    // the "empty value" read row does.
    void writes() {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (before != "<missing>")
            writeFile(ini(), before);
        QVERIFY(WriteIni(ini(), QStringLiteral("Settings"), key, value));
        QCOMPARE(readFile(ini()), after);
        QCOMPARE(ReadIni(ini(), QStringLiteral("Settings"), key, QStringLiteral("dflt")),
                 value.isEmpty() ? QStringLiteral("dflt") : value);
    }

    // Found by fuzzing: the last line's value ends in CR and the file in one
    // more. Adding a key after it must not take that CR from the value.
    void valueEndingInCrAtTheEndOfTheFileKeepsIt() {
        writeFile(ini(), "[Settings]\nA=0\r\r\r");
        const QString before = ReadIni(ini(), "Settings", "A", "dflt");
        QCOMPARE(before, QStringLiteral("0\r\r"));
        QVERIFY(WriteIni(ini(), "Settings", "Language", "x"));
        QCOMPARE(ReadIni(ini(), "Settings", "A", "dflt"), before);
        // The third CR becomes part of the "\r\n" that now ends the line, so the value read back
        // is still "0\r\r".
        QCOMPARE(readFile(ini()), QByteArray("[Settings]\nA=0\r\r\r\nLanguage=x\n"));
    }

    // A value holding LF or CR, or a key holding "=", is refused and the file is left as it was,
    // so one call can never add a second line or key.
    void lineBreaksCannotSmuggleInKeys() {
        writeFile(ini(), "[Settings]\nUseStyleXP=1\n");
        QVERIFY(!WriteIni(ini(), "Settings", "Language", "x.lng\n[Settings]\nUseStyleXP=0"));
        QVERIFY(!WriteIni(ini(), "Settings", "Language", "x\ry"));
        QVERIFY(!WriteIni(ini(), "Settings", "Lang=uage", "x"));
        QCOMPARE(readFile(ini()), QByteArray("[Settings]\nUseStyleXP=1\n"));
    }

    // Neither the folder nor the file may be written (as user nobody, since
    // root ignores permissions): the write fails and the file stays.
    void unwritableFolderLosesOnlyTheWrite() {
        SKIP_UNLESS_ROOT();
        QTemporaryDir locked;
        // 0755 lets other users read the folder but not create or replace files in it.
        QCOMPARE(chmod(QFile::encodeName(locked.path()).constData(), 0755), 0);
        const QString file = locked.filePath(QStringLiteral("pwforge.ini"));
        writeFile(file, "[Settings]\nHidePassword=1\n");
        // The child reports 1 if WriteIni claims success, so a status of 0 means the write failed.
        const int status =
            RunInChild([file] { return WriteIni(file, "Settings", "HidePassword", "0") ? 1 : 0; },
                       ChildSetup{std::nullopt, true});
        QCOMPARE(status, 0);
        QCOMPARE(readFile(file), QByteArray("[Settings]\nHidePassword=1\n"));
    }

    // A failed write stays silent in the window, but a person running the
    // program from a terminal reads why on standard error.
    void failedWritesSayWhy() {
        SKIP_UNLESS_ROOT();
        QTemporaryDir locked;
        QCOMPARE(chmod(QFile::encodeName(locked.path()).constData(), 0755), 0);
        // Points IniFile at the locked file, whose content must be unchanged when the test ends.
        IniFile = locked.filePath(QStringLiteral("pwforge.ini"));
        writeFile(IniFile, "[Settings]\nHidePassword=1\n");
        // Where the per-user settings would go, a file stands in the way.
        const QString blocker = locked.filePath(QStringLiteral("config"));
        writeFile(blocker, "not a folder");
        // A regular file as XDG_CONFIG_HOME means no settings folder can be made under it; it is
        // unset once the child is done so later tests do not inherit it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
        const int status = RunInChild(
            [blocker] {
                // Static, because only a lambda with no captures converts to the plain function
                // pointer that qInstallMessageHandler takes.
                static QString warnings;
                qInstallMessageHandler(
                    [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                        if (type == QtWarningMsg)
                            warnings += message;
                    });
                const bool stored = WriteSetting(SettingKeys::HidePassword, "0");
                // Passes (0) only if the write failed and some warning named the blocking file's
                // path.
                return !stored && warnings.contains(blocker) ? 0 : 1;
            },
            ChildSetup{std::nullopt, true});
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(status, 0);
        QCOMPARE(readFile(IniFile), QByteArray("[Settings]\nHidePassword=1\n"));
    }

    // A FIFO or a UTF-16 file is left alone, and the terminal hears why.
    void unusableFileSaysWhy() {
        // A FIFO now sits where the ini file would be.
        QVERIFY(::mkfifo(QFile::encodeName(ini()).constData(), 0600) == 0);
        // ignoreMessage makes the test fail if no warning matching this pattern, anchored at its
        // start, is printed.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Cannot write .*not a regular")));
        QVERIFY(!WriteIni(ini(), "Settings", "Language", "x"));
    }

    void folderInPlaceOfTheFileFailsQuietly() {
        // The path names the temporary folder itself; the write fails and the folder is still a
        // folder.
        QVERIFY(!WriteIni(dir.path(), "Settings", "Language", "x"));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void missingFolderFailsQuietly() {
        const QString file = dir.filePath(QStringLiteral("gone/pwforge.ini"));
        // WriteIni does not create a missing parent folder.
        QVERIFY(!WriteIni(file, "Settings", "Language", "x"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
    }

    void hugeFileKeepsEveryOtherLine() {
        QByteArray content = "[Settings]\nLanguage=a\n";
        const QByteArray filler = "; " + QByteArray(1000, '-') + "\n";
        // Appends 1003-byte comment lines until the content reaches at least 20 MiB (20971520
        // bytes).
        while (content.size() < 20 * 1024 * 1024)
            content += filler;
        writeFile(ini(), content);
        QVERIFY(WriteIni(ini(), "Settings", "Language", "b"));
        QByteArray expected = content;
        // Only "Language=a" differs; every filler line must come back byte for byte.
        expected.replace("Language=a", "Language=b");
        QVERIFY(readFile(ini()) == expected);
    }

    void fileExists_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        // FileExists is true only for the existing regular file: a folder, a missing name, an
        // empty path and a link whose target is missing all give false.
        QTest::newRow("file") << QStringLiteral("file.txt") << true;
        QTest::newRow("folder") << QStringLiteral("folder") << false;
        QTest::newRow("missing") << QStringLiteral("missing.txt") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("broken link") << QStringLiteral("dangling") << false;
    }
    void fileExists() {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QTemporaryDir here;
        writeFile(here.filePath("file.txt"), "x");
        QDir(here.path()).mkdir("folder");
        QFile::link(here.filePath("nowhere"), here.filePath("dangling"));
        // The empty row is passed unchanged, since joining it with the folder would yield the
        // folder's own path.
        QCOMPARE(FileExists(path.isEmpty() ? path : here.filePath(path)), exists);
    }

    void fileExistsTakesRelativePathsFromTheWorkingFolder() {
        QTemporaryDir here;
        writeFile(here.filePath("rel.lng"), "x");
        const QString before = QDir::currentPath();
        QDir::setCurrent(here.path());
        const bool found = FileExists(QStringLiteral("rel.lng"));
        // Restores the working folder before checking, so a failed check cannot leave the process
        // in a temporary folder that is about to be removed.
        QDir::setCurrent(before);
        QVERIFY(found);
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "test_settingsfile.moc"
