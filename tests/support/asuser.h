#pragma once

// Runs a helper program as an ordinary user. CI runs as root, which may write
// anywhere: there the helper runs through setpriv as nobody:nogroup without
// supplementary groups; otherwise as whoever runs the tests.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

struct UserRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline bool RunsAsRoot() {
    return ::geteuid() == 0;
}

// Gives `path` to nobody when the tests run as root; true when done or not needed.
inline bool HandOverToNobody(const QString& path) {
    return !RunsAsRoot() || ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

inline UserRun RunAsOrdinaryUser(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment,
                                 const QString& workingFolder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    if (RunsAsRoot())
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} +
                          arguments);
    else
        process.start(program, arguments);
    UserRun run;
    run.finished = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
