#pragma once

// pwforge-passwd's command line: htpasswd's options, in htpasswd's order
// (options first, then passwordfile, username and password), plus -y, -l,
// --audit, --help and --version. Parsing only; nothing is read or written.

#include "hashlib/pwforge.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct CommandLine {
    enum class Action {
        Update,  // add or change a user in an existing file (no -c)
        Create,  // -c: the file is made, or rewritten with only this user
        Print,   // -n: the record goes to standard output
        Delete,  // -D
        Verify,  // -v
        List,    // -l FILE
        Audit,   // --audit FILE
        Help,    // --help
        Version, // --version
    };
    enum class PasswordSource {
        Prompt,   // typed at the terminal (twice), or two lines of standard input
        Argument, // -b: the last argument
        Stdin,    // -i: all of standard input, one line end dropped
    };

    Action action = Action::Update;
    PasswordSource passwordSource = PasswordSource::Prompt;
    int method = PWFORGE_BCRYPT; // a PwforgeMethod; -s gives PWFORGE_SHA1
    int workFactor = 0;          // -C or -r; 0 when neither was given
    QByteArray file;             // Update ... Verify, List, Audit
    QByteArray user;             // Update ... Verify
    QByteArray password;         // PasswordSource::Argument only
};

struct ParsedCommandLine {
    bool ok = false;
    CommandLine commandLine;
    // When !ok: one sentence for standard error, or empty when only the
    // number of arguments is wrong (the usage says it all).
    QString error;
};

// `arguments` without the program name, as the bytes the shell passed.
ParsedCommandLine ParseCommandLine(const QList<QByteArray>& arguments);

// The short synopsis printed after a command-line error.
QString UsageText();
// Everything --help prints.
QString HelpText();
