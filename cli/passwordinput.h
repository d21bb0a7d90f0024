#pragma once

// Where pwforge-passwd gets a password from, other than its command line.
// Every buffer that held a password is wiped before it is released.

#include <QByteArray>

// As htpasswd: a password longer than this is refused (exit status 5).
inline constexpr int kMaxPasswordBytes = 255;

struct PasswordInput {
    enum class Kind {
        Ok,
        Mismatch,    // the second entry differs from the first
        Interrupted, // the input ended before a line was complete, or a read failed
        TooLong,     // over kMaxPasswordBytes
    };
    Kind kind = Kind::Interrupted;
    QByteArray password;
};

// -i: all of standard input, with one line end ("\n" or "\r\n") dropped.
PasswordInput ReadPasswordFromStdin();

// Asks with `prompt` on standard error and reads one line, then, when
// `retypePrompt` is given, a second one that must match. At a terminal the
// typing is not shown, and a signal that ends the program (Ctrl-C) turns the
// echo back on before the program ends with exit status 4. Without a terminal
// the lines come from standard input, as htpasswd reads them.
PasswordInput AskPassword(const char* prompt, const char* retypePrompt);
