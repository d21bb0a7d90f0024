// pwforge-passwd: htpasswd's jobs on .htpasswd files, with the core the
// password-file window uses. QtCore only; it needs no display.
#include "commandline.h"
#include "exitstatus.h"
#include "passwdtool.h"

#include "core/hashlibrary.h"
#include "platform/executablepath.h"

#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <string.h>

namespace {

void writeError(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// The hash library beside this executable, found through the process itself;
// nothing (and so no hash) when that cannot be known.
QString libraryPath() {
    const std::optional<QString> executable = RunningExecutablePath();
    if (!executable)
        return QString();
    return QFileInfo(*executable).absolutePath() + QLatin1Char('/') + HashLibrary::fileName();
}

} // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write fails and is reported, and the file
    // stays as it was, instead of the process dying in the middle.
    std::signal(SIGXFSZ, SIG_IGN);

    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    // A password given with -b is taken out of the process's visible command
    // line as soon as it has been copied.
    if (parsed.ok && parsed.commandLine.passwordSource == CommandLine::PasswordSource::Argument &&
        argc > 1) {
        explicit_bzero(argv[argc - 1], std::strlen(argv[argc - 1]));
    }
    if (!parsed.ok) {
        if (!parsed.error.isEmpty())
            writeError(QStringLiteral("pwforge-passwd: %1\n").arg(parsed.error));
        writeError(UsageText());
        return ExitBadCommandLine;
    }
    return RunPasswdTool(parsed.commandLine, libraryPath());
}
