// pwforge-passwd's command line: what htpasswd accepts means the same here,
// what it refuses is refused, and the additions (-y, -l, --audit, --help,
// --version, the refusal of -p) parse as documented.
#include "cli/commandline.h"
#include "cli/displaytext.h"

#include <QTest>

#include <limits>

using Action = CommandLine::Action;
using Source = CommandLine::PasswordSource;

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Source)

namespace {

// Splits on single spaces and drops empty pieces, so runs of spaces add no arguments; the
// two-character token '' stands for one empty argument, e.g. "-b f '' ''" gives {"-b", "f", "",
// ""}. There is no other quoting, so an argument that contains a space cannot be written this way.
QList<QByteArray> split(const QByteArray& line) {
    QList<QByteArray> arguments;
    for (const QByteArray& part : line.split(' '))
        if (!part.isEmpty())
            arguments.append(part == "''" ? QByteArray() : part);
    return arguments;
}

} // namespace

// Drives ParseCommandLine with argument lists and checks the CommandLine it fills in, the error
// text it gives back, the escaping done by DisplayText, and fixed phrases in HelpText.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw arguments and every field the parsed CommandLine must hold; a work
    // factor of 0 appears wherever neither -C nor -r is given.
    void accepted_data() {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("workFactor");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");

        // The default is bcrypt at the library's default cost, not MD5.
        QTest::newRow("prompt") << QByteArray("f u") << Action::Update << Source::Prompt
                                << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray("u")
                                << QByteArray();
        // With -b the password is the third positional argument and is kept as given.
        QTest::newRow("batch") << QByteArray("-b f u pw") << Action::Update << Source::Argument
                               << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray("u")
                               << QByteArray("pw");
        // Letters glued into one argument act as separate options, so "-cb" sets both the Create
        // action and the Argument source.
        QTest::newRow("create, clustered")
            << QByteArray("-cb f u pw") << Action::Create << Source::Argument << int(PWFORGE_BCRYPT)
            << 0 << QByteArray("f") << QByteArray("u") << QByteArray("pw");
        // -n takes no file, so the two positionals are the user and the password and the file
        // stays empty.
        QTest::newRow("print") << QByteArray("-nb u pw") << Action::Print << Source::Argument
                               << int(PWFORGE_BCRYPT) << 0 << QByteArray() << QByteArray("u")
                               << QByteArray("pw");
        QTest::newRow("print from stdin")
            << QByteArray("-ni u") << Action::Print << Source::Stdin << int(PWFORGE_BCRYPT) << 0
            << QByteArray() << QByteArray("u") << QByteArray();
        // -b and -i set one thing: the last one counts, as in htpasswd.
        QTest::newRow("-i after -b")
            << QByteArray("-nbi u") << Action::Print << Source::Stdin << int(PWFORGE_BCRYPT) << 0
            << QByteArray() << QByteArray("u") << QByteArray();
        QTest::newRow("-b after -i")
            << QByteArray("-nib u pw") << Action::Print << Source::Argument << int(PWFORGE_BCRYPT)
            << 0 << QByteArray() << QByteArray("u") << QByteArray("pw");
        // Without -b, delete takes only the file and the user, and the source stays Prompt.
        QTest::newRow("delete") << QByteArray("-D f u") << Action::Delete << Source::Prompt
                                << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray("u")
                                << QByteArray();
        // With -b, delete needs a third positional; the refused row "-bD without password" shows
        // the same line with two names failing.
        QTest::newRow("delete with -b takes a password")
            << QByteArray("-bD f u pw") << Action::Delete << Source::Argument << int(PWFORGE_BCRYPT)
            << 0 << QByteArray("f") << QByteArray("u") << QByteArray("pw");
        QTest::newRow("verify") << QByteArray("-vb f u pw") << Action::Verify << Source::Argument
                                << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray("u")
                                << QByteArray("pw");
        // Giving the same action flag twice is no conflict; only two different actions are
        // refused, as in the "-c with -n" row.
        QTest::newRow("same action twice")
            << QByteArray("-cc -b f u pw") << Action::Create << Source::Argument
            << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray("u") << QByteArray("pw");
        // Methods: the last flag wins.
        const QList<std::pair<const char*, int>> methods = {
            {"-m", PWFORGE_APR1},     {"-B", PWFORGE_BCRYPT},   {"-2", PWFORGE_SHA256},
            {"-5", PWFORGE_SHA512},   {"-d", PWFORGE_DES},      {"-s", PWFORGE_SHA1},
            {"-y", PWFORGE_YESCRYPT}, {"-mB2", PWFORGE_SHA256}, {"-B -m", PWFORGE_APR1}};
        // Each entry becomes a row named after its flags, with " -nb u pw" appended. "-mB2" shows
        // that the last letter of a cluster wins, and "-B -m" shows the same across separate
        // arguments.
        for (const auto& [flags, method] : methods)
            QTest::newRow(flags) << (QByteArray(flags) + " -nb u pw") << Action::Print
                                 << Source::Argument << method << 0 << QByteArray()
                                 << QByteArray("u") << QByteArray("pw");
        // -C and -r: separate or glued, strtol's blanks and '+', the last wins;
        // a number too large for an int is kept large, never wrapped round.
        const QList<std::pair<const char*, int>> factors = {
            {"-C 12", 12},
            {"-C12", 12},
            {"-r 5000", 5000},
            {"-r5000", 5000},
            {"-C 05", 5},
            {"-C +7", 7},
            {"-BC 9", 9},
            {"-C 5 -r 6", 6},
            {"-C 4294967301", 2147483647},
            {"-r 99999999999999999999", std::numeric_limits<int>::max()}};
        // "-C 4294967301" is 2^32 + 5: wrapped into 32 bits it would read as 5, but it must come
        // back as the int maximum. "-BC 9" shows that -C may end a cluster and take the next
        // argument as its value.
        for (const auto& [flags, factor] : factors)
            QTest::newRow(flags) << (QByteArray(flags) + " -nb u pw") << Action::Print
                                 << Source::Argument << int(PWFORGE_BCRYPT) << factor
                                 << QByteArray() << QByteArray("u") << QByteArray("pw");
        // The arguments are joined with \x01 so that accepted() splits on that byte and " 5" keeps
        // its leading blank, which the parser skips to read 5.
        QTest::newRow("blank before the number")
            << QList<QByteArray>{"-C", " 5", "-nb", "u", "pw"}.join('\x01') << Action::Print
            << Source::Argument << int(PWFORGE_BCRYPT) << 5 << QByteArray() << QByteArray("u")
            << QByteArray("pw");
        // "--" ends the options; a lone "-" is a name.
        QTest::newRow("-- then a name like an option")
            << QByteArray("-nb -- -x pw") << Action::Print << Source::Argument
            << int(PWFORGE_BCRYPT) << 0 << QByteArray() << QByteArray("-x") << QByteArray("pw");
        // A dash on its own is not an option, so it becomes the user name.
        QTest::newRow("lone dash")
            << QByteArray("-nb - pw") << Action::Print << Source::Argument << int(PWFORGE_BCRYPT)
            << 0 << QByteArray() << QByteArray("-") << QByteArray("pw");
        // Empty arguments still fill positions: the file, user and password slots are counted,
        // with the user and password empty.
        QTest::newRow("empty user and password are arguments")
            << QByteArray("-b f '' ''") << Action::Update << Source::Argument << int(PWFORGE_BCRYPT)
            << 0 << QByteArray("f") << QByteArray() << QByteArray();
        // -l takes the file as its value, so no positionals follow and the source keeps its Prompt
        // default.
        QTest::newRow("list") << QByteArray("-l f") << Action::List << Source::Prompt
                              << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray()
                              << QByteArray();
        QTest::newRow("list glued")
            << QByteArray("-lf") << Action::List << Source::Prompt << int(PWFORGE_BCRYPT) << 0
            << QByteArray("f") << QByteArray() << QByteArray();
        QTest::newRow("audit") << QByteArray("--audit f") << Action::Audit << Source::Prompt
                               << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray()
                               << QByteArray();
        // The long option accepts its value after '=' as well as in the next argument.
        QTest::newRow("audit=") << QByteArray("--audit=f") << Action::Audit << Source::Prompt
                                << int(PWFORGE_BCRYPT) << 0 << QByteArray("f") << QByteArray()
                                << QByteArray();
        // Settings read before --help stay in place (-b has already set Argument), and the
        // trailing "whatever" is neither a file nor an error.
        QTest::newRow("help ends parsing")
            << QByteArray("-b --help whatever") << Action::Help << Source::Argument
            << int(PWFORGE_BCRYPT) << 0 << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("version") << QByteArray("--version") << Action::Version << Source::Prompt
                                 << int(PWFORGE_BCRYPT) << 0 << QByteArray() << QByteArray()
                                 << QByteArray();
    }

    // Uses the same three-column check for every accepted row: parsing must succeed with an empty
    // error, then each field is compared.
    void accepted() {
        QFETCH(QByteArray, arguments);
        QFETCH(Action, action);
        QFETCH(Source, source);
        QFETCH(int, method);
        QFETCH(int, workFactor);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);

        // Rows that contain \x01 are split only there, so blanks inside an argument survive; all
        // other rows go through split().
        const ParsedCommandLine parsed = ParseCommandLine(
            arguments.contains('\x01') ? arguments.split('\x01') : split(arguments));
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        QVERIFY(parsed.error.isEmpty());
        const CommandLine& line = parsed.commandLine;
        QCOMPARE(line.action, action);
        QCOMPARE(line.passwordSource, source);
        QCOMPARE(line.method, method);
        QCOMPARE(line.workFactor, workFactor);
        QCOMPARE(line.file, file);
        QCOMPARE(line.user, user);
        QCOMPARE(line.password, password);
    }

    // Rows without a message cover wrong counts or wrong positions of names; rows with a message
    // give a substring the error must contain, such as both names in an action conflict.
    void refused_data() {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QString>("error"); // a part of the message; empty: usage only

        QTest::newRow("nothing") << QByteArray() << QString();
        QTest::newRow("file only") << QByteArray("f") << QString();
        QTest::newRow("-b without password") << QByteArray("-b f u") << QString();
        QTest::newRow("extra argument") << QByteArray("-b f u pw extra") << QString();
        QTest::newRow("-i with a password") << QByteArray("-bi f u pw") << QString();
        QTest::newRow("-n with a file") << QByteArray("-nb f u pw") << QString();
        QTest::newRow("-n alone") << QByteArray("-n") << QString();
        QTest::newRow("-bD without password") << QByteArray("-bD f u") << QString();
        // Options are only recognised before the first name, so a -b after the file is refused and
        // not applied.
        QTest::newRow("options after the names") << QByteArray("f -b u pw") << QString();
        QTest::newRow("option after the password") << QByteArray("-nb u pw -B") << QString();
        QTest::newRow("-l with names") << QByteArray("-l f u") << QString();
        QTest::newRow("-c with -n") << QByteArray("-cn u") << QStringLiteral("-c and -n");
        QTest::newRow("-n with -D") << QByteArray("-nD u") << QStringLiteral("-n and -D");
        QTest::newRow("-D with -v") << QByteArray("-D -v f u") << QStringLiteral("-D and -v");
        QTest::newRow("-l with -c") << QByteArray("-c -l f") << QStringLiteral("-c and -l");
        QTest::newRow("--audit with -v")
            << QByteArray("-v --audit f") << QStringLiteral("-v and --audit");
        QTest::newRow("plain text") << QByteArray("-nbp u pw") << QStringLiteral("-p (plain text)");
        // -p is refused even when a later -B would replace the method, so the refusal does not
        // depend on which method ends up chosen.
        QTest::newRow("plain text later overridden")
            << QByteArray("-p -B -nb u pw") << QStringLiteral("refused");
        QTest::newRow("unknown option") << QByteArray("-x f u") << QStringLiteral("-x");
        QTest::newRow("unknown in a cluster") << QByteArray("-nbBx u pw") << QStringLiteral("-x");
        QTest::newRow("unknown long option")
            << QByteArray("--frobnicate f u") << QStringLiteral("--frobnicate");
        // Only the long --help asks for help; -h is an unknown option and is named in the error.
        QTest::newRow("-h is not help") << QByteArray("-h") << QStringLiteral("-h");
        QTest::newRow("-C without value") << QByteArray("-B -C") << QStringLiteral("-C");
        QTest::newRow("-l without value") << QByteArray("-l") << QStringLiteral("-l");
        QTest::newRow("--audit without value")
            << QByteArray("--audit") << QStringLiteral("--audit");
        // The next option is taken as -C's value, and it is not a number.
        QTest::newRow("-C swallows -B") << QByteArray("-nbC -B u pw") << QStringLiteral("\"-B\"");
        // A work factor must parse as a whole positive number: zero, a negative value, trailing
        // text ("5x"), a bare sign and an empty value (written '') are all refused with a message
        // containing "positive".
        QTest::newRow("-C zero") << QByteArray("-C 0 -nb u pw") << QStringLiteral("positive");
        QTest::newRow("-C negative") << QByteArray("-C -1 -nb u pw") << QStringLiteral("positive");
        QTest::newRow("-C trailing text")
            << QByteArray("-C 5x -nb u pw") << QStringLiteral("positive");
        QTest::newRow("-r sign only") << QByteArray("-r + -nb u pw") << QStringLiteral("positive");
        QTest::newRow("-C empty") << QByteArray("-nb -C '' u pw") << QStringLiteral("positive");
    }

    // Splits on spaces only, since no refused row needs a blank inside an argument. An empty
    // expected message demands an empty error; otherwise the error must contain it.
    void refused() {
        QFETCH(QByteArray, arguments);
        QFETCH(QString, error);

        const ParsedCommandLine parsed = ParseCommandLine(split(arguments));
        QVERIFY(!parsed.ok);
        if (error.isEmpty())
            QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        else
            QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
    }

    // An option's bytes come back in the message escaped, never as raw
    // control characters for the terminal.
    void messagesShowControlBytesEscaped() {
        // The single argument is a dash followed by the escape byte, which makes it an unknown
        // option whose name goes into the message.
        const ParsedCommandLine parsed = ParseCommandLine({QByteArray("-\x1b")});
        QVERIFY(!parsed.ok);
        QVERIFY(!parsed.error.contains(QChar(0x1b)));
        QVERIFY2(parsed.error.contains(QStringLiteral("\\x1b")), qPrintable(parsed.error));
    }

    // Valid UTF-8 is decoded. Control characters (C0, tab, DEL, and C1 written as two UTF-8 bytes)
    // and bytes that do not form valid UTF-8 (a lone Latin-1 byte, a cut sequence, an overlong
    // form) become \xNN with lower-case hex, one escape per byte. A valid four-byte sequence comes
    // through as one character.
    void displayText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("alice") << QStringLiteral("alice");
        QTest::newRow("UTF-8") << QByteArray("j\xc3\xbcrgen") << QStringLiteral("jürgen");
        QTest::newRow("escape and tab")
            << QByteArray("a\x1b[31mb\tc") << QStringLiteral("a\\x1b[31mb\\x09c");
        QTest::newRow("DEL") << QByteArray("a\x7f") << QStringLiteral("a\\x7f");
        QTest::newRow("C1 control") << QByteArray("a\xc2\x9b"
                                                  "b")
                                    << QStringLiteral("a\\xc2\\x9bb");
        QTest::newRow("Latin-1 byte") << QByteArray("m\xfc"
                                                    "ller")
                                      << QStringLiteral("m\\xfcller");
        QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << QStringLiteral("a\\xe2\\x82");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("\\xc0\\xaf");
        QTest::newRow("four bytes")
            << QByteArray("\xf0\x9f\x94\x91") << QString::fromUtf8("\xf0\x9f\x94\x91");
    }

    void displayText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DisplayText(bytes), text);
    }

    // The expected text contains a line break and indent inside "is\n     weak", so moving where
    // the help text wraps breaks this test.
    void helpNamesTheWeakDefault() {
        const QString help = HelpText();
        QVERIFY(help.contains(QStringLiteral("The default, at cost 10")));
        QVERIFY(help.contains(QStringLiteral("MD5 ($apr1$), is\n     weak")));
        QVERIFY(help.contains(QStringLiteral("-p (plain text) is refused")));
    }
};

// The test runs without an application object, so the parser and text helpers are checked without
// any Qt application being set up.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
