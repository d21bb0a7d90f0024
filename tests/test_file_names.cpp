// File names that are not valid UTF-8: a language file named in a legacy
// code page is listed, can be chosen, and its name survives the trip into
// the settings file and back.

#include "core/language.h"
#include "core/languagefolder.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/filenamebytes.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a file name's raw bytes and whether they form valid UTF-8; the invalid rows
    // cover overlong, surrogate, out-of-range, cut and look-alike sequences.
    void bytesSurviveTheRoundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("validUtf8");
        QTest::newRow("ascii") << QByteArray("English.lng") << true;
        QTest::newRow("two-byte") << QByteArray("Fran\xC3\xA7" "ais.lng") << true;
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80.lng") << true;
        QTest::newRow("latin-1 byte") << QByteArray("Fran\xE7" "ais.lng") << false;
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF" "b") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("cut sequence at end") << QByteArray("ab\xE2\x82") << false;
        QTest::newRow("cut sequence inside") << QByteArray("\xE2\x82x\xFF\xFE") << false;
        // Listed as not valid UTF-8, so HasEscapedBytes must report it as escaped and the round
        // trip must still return these exact bytes.
        QTest::newRow("escape look-alike") << QByteArray("\xED\xB2\x80") << false;
    }
    void bytesSurviveTheRoundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, validUtf8);
        // Decoding then encoding must give back the same bytes; only invalid input counts as
        // escaped, and valid input decodes exactly as QString::fromUtf8 does.
        const QString name = DecodeFileNameBytes(bytes);
        QCOMPARE(EncodeFileNameBytes(name), bytes);
        QCOMPARE(HasEscapedBytes(name), !validUtf8);
        if (validUtf8)
            QCOMPARE(name, QString::fromUtf8(bytes));
    }

    void languageFileNamedInALegacyCodePageCanBeChosen() {
        QTemporaryDir program;
        SetProgramPaths(program.filePath(QStringLiteral("pwforge")));
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Language")));
        const QByteArray bytes = "Fran\xE7" "ais.lng";
        const QByteArray path = QFile::encodeName(LanguageFolder()) + bytes;
        // Made with ::open on raw bytes, so the name on disk is exactly the non-UTF-8 bytes.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // Only the file name is in a legacy code page; the content is UTF-8.
        const QByteArray content = "Language|Language=Fran\xC3\xA7" "ais\r\nMain|cmdExit=Quitter\r\n";
        QCOMPARE(::write(fd, content.constData(), content.size()), content.size());
        ::close(fd);
        writeFile(LanguageFolder() + QStringLiteral("English.lng"), "Main|cmdExit=Exit\r\n");

        const QStringList names = LanguageFileNames(LanguageFolder());
        QCOMPARE(names.size(), 2);
        // With two files listed, the legacy-named one is last only because the list comes back
        // sorted.
        const QString chosen = names.constLast(); // "English" sorts first
        QCOMPARE(EncodeFileNameBytes(chosen), bytes);
        QCOMPARE(GetLanguageName(chosen), QStringLiteral("Français"));
        // The caption comes from the name, where the invalid byte shows as U+FFFD, while
        // GetLanguageName reads the content.
        QCOMPARE(LanguageMenuCaption(chosen, QString()), QStringLiteral("Fran\uFFFDais"));

        // The settings file holds the name's own bytes, as the file system does.
        QVERIFY(WriteSetting(SettingKeys::Language, chosen));
        QCOMPARE(readFile(IniFile), "[Settings]\nLanguage=" + bytes + "\n");
        const QString stored = ReadSetting(SettingKeys::Language);
        // Reading the setting back must give the same escaped name, which must still open the
        // file, so its text replaces the fallback given to GetText.
        QCOMPARE(stored, chosen);
        QCOMPARE(LoadLanguage(stored), 2);
        QCOMPARE(GetText(QStringLiteral("Main|cmdExit"), QStringLiteral("Beenden")),
                 QStringLiteral("Quitter"));
    }
};

QTEST_GUILESS_MAIN(FileNamesTest)
#include "test_file_names.moc"
