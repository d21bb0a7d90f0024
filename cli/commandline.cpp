/*
 * Turns the argument bytes into a CommandLine in one pass. Options are read from left to right
 * until "--", a lone "-" or the first argument without a leading '-'. What is left must be exactly
 * the positionals the chosen action needs. Short options may be bundled ("-nbB"); -C, -r and -l
 * take the rest of their bundle, or else the next argument, as their value. The first error stops
 * the parse and becomes the one sentence reported. A wrong count of positionals gives no sentence,
 * only the usage, and UsageText and HelpText share one synopsis.
 */
#include "commandline.h"

#include "displaytext.h"

#include <limits>

namespace {

using Action = CommandLine::Action;

// Maps an action back to the option that chose it, for the message about two actions. Update, Help
// and Version have no option of their own and give an empty string.
QString actionOption(Action action) {
    switch (action) {
    case Action::Create:
        return QStringLiteral("-c");
    case Action::Print:
        return QStringLiteral("-n");
    case Action::Delete:
        return QStringLiteral("-D");
    case Action::Verify:
        return QStringLiteral("-v");
    case Action::List:
        return QStringLiteral("-l");
    case Action::Audit:
        return QStringLiteral("--audit");
    default:
        return QString();
    }
}

// htpasswd reads -C and -r like strtol: blanks, an optional '+', digits.
// A number too large for an int stays too large (it is never wrapped
// round to a small one); 0 and anything else are refused.
bool parseWorkFactor(const QByteArray& text, int* value) {
    // The blanks skipped are space and '\t' through '\r' (tab, line feed, vertical tab, form feed,
    // carriage return), the C locale's isspace.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    // Blanks and a '+' with no digits, or nothing at all, are refused: "+", "   " and "" all
    // return false.
    if (i == text.size())
        return false;
    long long number = 0;
    for (; i < text.size(); ++i) {
        // Any non-digit after the optional '+' refuses the whole text, so "12x", "-5" and "1e3"
        // all fail.
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Clamping at every step keeps the long long from overflowing however many digits follow:
        // "99999999999" ends as 2147483647.
        number =
            std::min<long long>(number * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    }
    // Leading zeros are accepted ("007" gives 7), but a value of 0 is refused, since 0 in
    // CommandLine::workFactor means that neither -C nor -r was given.
    if (number == 0)
        return false;
    *value = static_cast<int>(number);
    return true;
}

// Holds the parse state. next_ is the index of the next argument not yet taken; the option loop,
// optionValue (which may take an argument as an option's value) and positionals all share it.
class Parser {
public:
    explicit Parser(const QList<QByteArray>& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse() {
        while (next_ < arguments_.size()) {
            const QByteArray& argument = arguments_[next_];
            // "--" is consumed and ends the options, so a user name that begins with '-' can
            // follow it.
            if (argument == "--") {
                ++next_;
                break;
            }
            // A lone "-" is a name, as in htpasswd.
            if (argument.size() < 2 || argument[0] != '-')
                break;
            // The option is taken before it is handled, so optionValue finds the following
            // argument at next_.
            ++next_;
            const bool done =
                argument.startsWith("--") ? longOption(argument) : shortOptions(argument);
            // The first error ends the parse at once, and later arguments are not looked at.
            if (!error_.isEmpty())
                return failure(error_);
            // --help and --version end the parse with success, whatever follows them.
            if (done)
                return success();
        }
        return positionals();
    }

private:
    ParsedCommandLine failure(const QString& error) const {
        ParsedCommandLine parsed;
        parsed.error = error;
        return parsed;
    }

    ParsedCommandLine success() const {
        ParsedCommandLine parsed;
        parsed.ok = true;
        parsed.commandLine = line_;
        return parsed;
    }

    // True when the command line is complete (--help, --version).
    bool longOption(const QByteArray& argument) {
        if (argument == "--help") {
            line_.action = Action::Help;
            return true;
        }
        if (argument == "--version") {
            line_.action = Action::Version;
            return true;
        }
        // "--audit FILE" takes its file from the next argument. When setAction refuses, error_ is
        // already set and nothing more is read.
        if (argument == "--audit") {
            if (setAction(Action::Audit))
                optionValue(argument, argument.size(), QStringLiteral("--audit"), &line_.file);
            return false;
        }
        if (argument.startsWith("--audit=")) {
            if (setAction(Action::Audit))
                line_.file = argument.mid(qsizetype(sizeof("--audit=")) - 1);
            return false;
        }
        // Anything else that starts with "--" is unknown, "--auditx" included.
        error_ = QStringLiteral("unknown option %1").arg(DisplayText(argument));
        return false;
    }

    bool shortOptions(const QByteArray& argument) {
        // Each character after the '-' is an option of its own, so "-cB" sets both the action and
        // the method. The loop stops as soon as an option sets error_.
        for (qsizetype i = 1; i < argument.size() && error_.isEmpty(); ++i) {
            const char option = argument[i];
            switch (option) {
            case 'c':
                setAction(Action::Create);
                break;
            case 'n':
                setAction(Action::Print);
                break;
            case 'D':
                setAction(Action::Delete);
                break;
            case 'v':
                setAction(Action::Verify);
                break;
            case 'b':
                // -b and -i overwrite each other: the last one given decides where the password
                // comes from.
                line_.passwordSource = CommandLine::PasswordSource::Argument;
                break;
            case 'i':
                line_.passwordSource = CommandLine::PasswordSource::Stdin;
                break;
            // A later method letter replaces an earlier one, so "-Bm" hashes with Apache MD5.
            case 'm':
                line_.method = PWFORGE_APR1;
                break;
            case 'B':
                line_.method = PWFORGE_BCRYPT;
                break;
            case '2':
                line_.method = PWFORGE_SHA256;
                break;
            case '5':
                line_.method = PWFORGE_SHA512;
                break;
            case 'd':
                line_.method = PWFORGE_DES;
                break;
            case 's':
                line_.method = PWFORGE_SHA1;
                break;
            case 'y':
                line_.method = PWFORGE_YESCRYPT;
                break;
            case 'p':
                error_ =
                    QStringLiteral("-p (plain text) is refused: anyone who can read the file would "
                                   "read the passwords, and Apache on Linux does not accept them; "
                                   "use -B or -y");
                break;
            case 'C':
            // -C and -r take the rest of the bundle as their value, so "-C12" and "-C 12" both
            // give 12, while "-Cb" gives "b", which parseWorkFactor refuses. Returning false ends
            // the bundle, because its rest was the value.
            case 'r': {
                QByteArray value;
                const QString name = QStringLiteral("-") + QLatin1Char(option);
                // If optionValue fails, it has already set its own error, so parseWorkFactor is
                // not called.
                if (optionValue(argument, i + 1, name, &value) &&
                    !parseWorkFactor(value, &line_.workFactor))
                    error_ = QStringLiteral("the argument of -C and -r must be a positive "
                                            "whole number, not \"%1\"")
                                 .arg(DisplayText(value));
                return false;
            }
            // Works like -C: "-l FILE" or "-lFILE", and the value ends the bundle.
            case 'l':
                if (setAction(Action::List))
                    optionValue(argument, i + 1, QStringLiteral("-l"), &line_.file);
                return false;
            default:
                error_ =
                    QStringLiteral("unknown option -%1").arg(DisplayText(QByteArray(1, option)));
                break;
            }
        }
        return false;
    }

    // The value of an option: the rest of `argument` from `from`, or the next
    // argument when that rest is empty.
    bool optionValue(const QByteArray& argument, qsizetype from, const QString& name,
                     QByteArray* value) {
        // Example: for "-C12", with `from` just past 'C', the value is "12". For "-C" alone,
        // `from` equals the size, so the next argument is taken and consumed.
        if (from < argument.size()) {
            *value = argument.mid(from);
            return true;
        }
        if (next_ < arguments_.size()) {
            *value = arguments_[next_++];
            return true;
        }
        error_ = QStringLiteral("option %1 needs an argument").arg(name);
        return false;
    }

    bool setAction(Action action) {
        // The same action twice ("-c -c") is accepted. Two different actions fail: "-c -D" gives
        // "-c and -D cannot be combined".
        if (actionGiven_ && line_.action != action) {
            error_ = QStringLiteral("%1 and %2 cannot be combined: only one of -c, -n, -v, -D, "
                                    "-l and --audit may be given")
                         .arg(actionOption(line_.action), actionOption(action));
            return false;
        }
        line_.action = action;
        // actionGiven_ lets the first action replace the default Update without complaint.
        actionGiven_ = true;
        return true;
    }

    // Counts what is left against what the action needs. -l and --audit get their file as an
    // option value, so they need none. -n needs the username, plus the password with -b. Every
    // other action needs passwordfile and username, plus the password with -b. Example: "-b f u
    // pw" leaves 3 arguments for Update, which matches.
    ParsedCommandLine positionals() {
        const bool withPassword = line_.passwordSource == CommandLine::PasswordSource::Argument;
        qsizetype needed = 0;
        switch (line_.action) {
        case Action::List:
        case Action::Audit:
            needed = 0;
            break;
        case Action::Print:
            needed = withPassword ? 2 : 1;
            break;
        default:
            needed = withPassword ? 3 : 2;
            break;
        }
        // Too few or too many arguments fail with an empty error, so only the usage is printed.
        if (arguments_.size() - next_ != needed)
            return failure(QString());
        if (line_.action == Action::List || line_.action == Action::Audit)
            return success();
        // Only -n has no passwordfile. The arguments are taken in the order file, user, password.
        if (line_.action != Action::Print)
            line_.file = arguments_[next_++];
        line_.user = arguments_[next_++];
        if (withPassword)
            line_.password = arguments_[next_++];
        return success();
    }

    // A reference: the Parser must not outlive the list it was made from, which holds because
    // ParseCommandLine uses it only for the one call.
    const QList<QByteArray>& arguments_;
    qsizetype next_ = 0;
    CommandLine line_;
    bool actionGiven_ = false;
    // Empty while all is well; otherwise it holds the first problem found.
    QString error_;
};

} // namespace

ParsedCommandLine ParseCommandLine(const QList<QByteArray>& arguments) {
    return Parser(arguments).parse();
}

namespace {

// The forms of the command line, shown by both the short usage and --help.
constexpr char kUsage[] =
    "Usage:\n"
    "  pwforge-passwd [-ciBy52mdsDv] [-C cost] [-r rounds] passwordfile username\n"
    "  pwforge-passwd -b[cBy52mdsDv] [-C cost] [-r rounds] passwordfile username password\n"
    "  pwforge-passwd -n[iBy52mds] [-C cost] [-r rounds] username\n"
    "  pwforge-passwd -nb[By52mds] [-C cost] [-r rounds] username password\n"
    "  pwforge-passwd -l passwordfile\n"
    "  pwforge-passwd --audit passwordfile\n";

} // namespace

QString UsageText() {
    return QString::fromLatin1(kUsage) + QStringLiteral("Try 'pwforge-passwd --help' for more.\n");
}

QString HelpText() {
    return QString::fromLatin1(kUsage) + QStringLiteral(
        "\n"
        "Adds, changes, deletes and checks users in .htpasswd files, with the\n"
        "options of Apache's htpasswd. The file is locked while it is rewritten and\n"
        "written whole; every line it does not change stays as it was.\n"
        "\n"
        " -c  Create the file, or rewrite it with only this user.\n"
        " -n  Update no file; print the record on standard output.\n"
        " -b  Take the password from the command line (other users can see it; see -i).\n"
        " -i  Read the password from standard input, once (for scripts).\n"
        " -D  Delete the user.\n"
        " -v  Check the user's password.\n"
        " -B  bcrypt. The default, at cost 10: htpasswd's default, MD5 ($apr1$), is\n"
        "     weak (a graphics card tries billions of passwords a second).\n"
        " -y  yescrypt.\n"
        " -5  SHA-512-crypt.\n"
        " -2  SHA-256-crypt.\n"
        " -m  Apache MD5 ($apr1$): weak.\n"
        " -d  DES crypt: weak, reads only the first 8 bytes of a password.\n"
        " -s  {SHA}, unsalted SHA-1: weak.\n"
        " -C  The cost: bcrypt 4 to 31 (default 10), yescrypt 1 to 11 (default 5).\n"
        " -r  The rounds of SHA-256/512-crypt: 1000 to 999999999 (default 5000).\n"
        "     As in htpasswd, -C and -r set the same number. A number out of range is\n"
        "     moved to the nearest end; one that would take over a minute is refused.\n"
        " -l FILE       List the users with method, work factor and a mark for weak hashes.\n"
        " --audit FILE  Print only the weak or duplicate users; exit status 1 if any.\n"
        " --help        Print this help.\n"
        " --version     Print the version.\n"
        "\n"
        "-p (plain text) is refused. A password typed at a terminal is not shown and\n"
        "is asked for twice.\n"
        "\n"
        "Exit status: 0 done, 1 a problem with the file, 2 a bad command line,\n"
        "3 the passwords differ or the check failed, 4 interrupted, 5 too long,\n"
        "6 a user name with ':' or a control character, an empty one or an unknown\n"
        "user (-v), 7 not a password file.\n");
}
