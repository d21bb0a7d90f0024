/*
 * Checks two start-up steps through the globals they fill: SetProgramPaths derives AppPath and
 * IniFile from an executable path, and PrepareStart reads the settings file into Settings. Each
 * data function builds rows that its test function fetches with QFETCH. The settings test writes
 * the ini file and an empty manifest into a temporary folder. It then hands PrepareStart a
 * callback that only counts its calls, so any restart request would show up as a nonzero count.
 */
#include "core/programstate.h"
#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void programPaths_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("iniFile");
        // AppPath keeps its trailing slash, and the ini file sits beside the executable under the
        // same base name.
        QTest::newRow("folder") << "/opt/tools/pwforge"
                                << "/opt/tools/"
                                << "/opt/tools/pwforge.ini";
        QTest::newRow("root") << "/pwforge"
                              << "/"
                              << "/pwforge.ini";
        // The extension is replaced rather than appended, so pw.run gives pw.ini.
        QTest::newRow("renamed") << "/x/pw.run"
                                 << "/x/"
                                 << "/x/pw.ini";
    }
    void programPaths() {
        QFETCH(QString, executable);
        QFETCH(QString, appPath);
        QFETCH(QString, iniFile);
        // AppPath and IniFile are globals, so each row's call overwrites the previous row's values
        // before they are compared.
        SetProgramPaths(executable);
        QCOMPARE(AppPath, appPath);
        QCOMPARE(IniFile, iniFile);
    }

    void settingsReadAtStart_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("useStyleXP");
        QTest::addColumn<QString>("language");
        // An empty content means no file is written at all, so these are the defaults: UseStyleXP
        // true, Language empty.
        QTest::newRow("no settings file") << QByteArray() << true << QString();
        QTest::newRow("styles off")
            << QByteArray("[Settings]\nUseStyleXP=0\n") << false << QString();
        // Among these rows only the exact text 0 turns the styles off; "00" and "false" leave the
        // default true.
        QTest::newRow("doubled zero")
            << QByteArray("[Settings]\nUseStyleXP=00\n") << true << QString();
        QTest::newRow("word false")
            << QByteArray("[Settings]\nUseStyleXP=false\n") << true << QString();
        QTest::newRow("empty language")
            << QByteArray("[Settings]\nLanguage=\n") << true << QString();
        QTest::newRow("language") << QByteArray("[Settings]\nLanguage=English.lng\n") << true
                                  << "English.lng";
    }
    void settingsReadAtStart() {
        QFETCH(QByteArray, content);
        QFETCH(bool, useStyleXP);
        QFETCH(QString, language);
        QTemporaryDir folder;
        const QString ini = folder.filePath("pwforge.ini");
        // The file is created only for rows with content, which the final existence check relies
        // on.
        if (!content.isEmpty()) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // As a former start left it, so that this one carries on.
        QFile manifest(folder.filePath("pwforge.exe.manifest"));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.close();
        int restarts = 0;
        // The callback returns true as if a restart succeeded, yet the test expects it never to be
        // called.
        QVERIFY(PrepareStart(folder.filePath("pwforge"), [&restarts] {
            ++restarts;
            return true;
        }));
        QCOMPARE(restarts, 0);
        QCOMPARE(Settings.UseStyleXP, useStyleXP);
        QCOMPARE(Settings.Language, language);
        QCOMPARE(QFile::exists(ini), !content.isEmpty()); // nothing written at start
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
