// Any argument list for pwforge-passwd (the input split at NUL bytes, as the
// kernel hands argv over): parsing never crashes, and what it accepts is
// complete: a file for the actions that need one, a password only with -b,
// a positive work factor, no plain-text method; a refusal carries either
// a sentence or nothing (the usage), never a raw control character.
#include "cli/commandline.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> arguments = input.isEmpty() ? QList<QByteArray>() : input.split('\0');
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.ok) {
        for (const QChar c : parsed.error)
            check(c.category() != QChar::Other_Control);
        return 0;
    }
    check(parsed.error.isEmpty());
    const CommandLine& line = parsed.commandLine;
    using Action = CommandLine::Action;
    check(line.workFactor >= 0);
    check(line.method >= PWFORGE_DES && line.method <= PWFORGE_SHA1 &&
          line.method != PWFORGE_MD5CRYPT);
    const bool withPassword = line.passwordSource == CommandLine::PasswordSource::Argument;
    if (!withPassword)
        check(line.password.isEmpty());
    switch (line.action) {
    case Action::Help:
    case Action::Version:
        break;
    case Action::List:
    case Action::Audit:
        check(line.user.isEmpty());
        check(arguments.contains(line.file) || input.contains(line.file));
        break;
    case Action::Print:
        check(line.file.isEmpty());
        check(arguments.size() >= (withPassword ? 2 : 1));
        check(arguments[arguments.size() - (withPassword ? 2 : 1)] == line.user);
        break;
    default:
        check(arguments.size() >= (withPassword ? 3 : 2));
        check(arguments[arguments.size() - (withPassword ? 3 : 2)] == line.file);
        check(arguments[arguments.size() - (withPassword ? 2 : 1)] == line.user);
        break;
    }
    if (withPassword && line.action != Action::Help && line.action != Action::Version &&
        line.action != Action::List && line.action != Action::Audit)
        check(arguments.last() == line.password);
    return 0;
}
