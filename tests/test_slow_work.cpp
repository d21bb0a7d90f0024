// Costly hashing and checking never hold the program: while a hash of many
// seconds is made or checked, the window in front repaints, and SIGTERM ends
// the process within a second, saving its settings on the way.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class SlowWorkTest : public QObject {
    Q_OBJECT

private slots:
    void repaintsAndEndsOnSignalWhileWorkRuns_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("settings");
        // bcrypt cost 17: about 8 s on the development machine, within the
        // limits, so it really runs.
        QTest::newRow("hash in the main window")
            << "hash" << QByteArray("[Settings]\nHashMethod=BCRYPT\nBcryptCost=17\n");
        QTest::newRow("check in the check dialog") << "check" << QByteArray("[Settings]\n");
    }
    void repaintsAndEndsOnSignalWhileWorkRuns() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, settings);
        QTemporaryDir folder;
        QFile ini(folder.filePath("pwforge.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();

        QProcess program;
        program.start(QStringLiteral(SLOWWORK_PROGRAM), {ini.fileName(), mode});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        const auto paints = [&] { return said.count("painted\n"); };
        QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains("running\n"),
                                 10000);
        const qsizetype before = paints();
        QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput(), paints() >= before + 5),
                                 5000);

        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        QVERIFY2(program.waitForFinished(1000), "still running a second after SIGTERM");
        if (program.state() != QProcess::NotRunning)
            program.kill();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY2(ini.readAll().contains("HidePassword=1"), "the window closed and saved");
    }
};

QTEST_GUILESS_MAIN(SlowWorkTest)
#include "test_slow_work.moc"
