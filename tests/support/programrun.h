#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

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
    if (asNobody && geteuid() == 0)
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} +
                          arguments);
    else
        process.start(program, arguments);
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
