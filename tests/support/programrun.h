#pragma once

// Runs programs from a test, optionally as an ordinary user. CI runs as root,
// which may write anywhere: there such a program runs through setpriv as
// nobody:nogroup without supplementary groups; otherwise as whoever runs the
// tests.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

inline bool RunsAsRoot() {
    return ::geteuid() == 0;
}

// Gives `path` to nobody when the tests run as root; true when done or not needed.
inline bool HandOverToNobody(const QString& path) {
    return !RunsAsRoot() || ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

// Starts `program`; with `asNobody`, as nobody when the tests run as root.
inline void StartProgram(QProcess& process, const QString& program, const QStringList& arguments,
                         bool asNobody) {
    if (asNobody && RunsAsRoot())
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} +
                          arguments);
    else
        process.start(program, arguments);
}

// What a program run ended with: its status (-1 when it did not start, hung
// or was killed by a signal) and what it wrote.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `input` on its standard input. `asNobody` runs it as
// the user nobody when the test runs as root (and as this user otherwise).
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const QByteArray& input = {}, bool asNobody = false) {
    QProcess process;
    StartProgram(process, program, arguments, asNobody);
    ProgramRun result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// What a helper run as an ordinary user ended with.
struct UserRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a helper program as an ordinary user, in `environment` and `workingFolder`.
inline UserRun RunAsOrdinaryUser(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment,
                                 const QString& workingFolder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    StartProgram(process, program, arguments, true);
    UserRun run;
    run.finished = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
