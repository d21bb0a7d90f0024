// pwforge-passwd against Apache's htpasswd: every row runs the same command
// line through both on copies of the same fixture. A row without a mark must
// end alike: the same exit status and the same file and output once the new
// hashes are masked, and each new hash verifies with the other tool. A marked
// row is a deliberate difference (README, "The command line"): htpasswd's
// observed status is checked, and ours is checked against the sound result.
#include "support/programrun.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The macro is pasted directly in front of the name as a string literal, so it must end with a
// path separator for this to name the executable.
const QString kTool = QStringLiteral(PWFORGE_PROGRAM_DIR "pwforge-passwd");
// A bare name, so the peer is whichever htpasswd the run finds; initTestCase fails the whole test
// before any row when it does not answer.
const QString kPeer = QStringLiteral("htpasswd");

// Fixture hashes, made once with htpasswd; each password is the user's name
// followed by "pw" (bob's: "bobpw" also for "last"; alice's second line: "other").
const QByteArray kAlice = "alice:$apr1$RkSbYyQu$o8IASwHQiJPI5pV/z6Rcj1";
// A second alice line that only the "duplicates" fixture uses, so a change or a delete must reach
// two lines of the same user.
const QByteArray kAliceOld = "alice:$apr1$qAsS3xp8$1xRPTatjxWBO4ymEm908b.";
// bob and last share one hash, so the two lines differ only in the user name.
const QByteArray kBob = "bob:s0o.HWD8J/tlc";
const QByteArray kLast = "last:s0o.HWD8J/tlc";

// The same name both builds each tool's copy (through prepare) and gives the "original" bytes that
// masking and the unchanged-file checks compare with, so the two must agree. Names with no file of
// their own fall through to an empty array.
QByteArray fixture(const QByteArray& name) {
    if (name == "lf")
        return kAlice + "\n" + kBob + "\n";
    if (name == "crlf")
        return kAlice + "\r\n" + kBob + "\r\n";
    // Blank lines, an indented comment and a trailing blank line, so the rows show whether the
    // layout around the users survives an edit.
    if (name == "comments")
        return "# Users of the intranet\n\n" + kAlice + "\n  # moved here in May\n" + kBob + "\n\n";
    if (name == "duplicates")
        return kAlice + "\n" + kBob + "\n" + kAliceOld + "\n";
    // The last line has no line end; the marked rows further down depend on that.
    if (name == "no line end")
        return kAlice + "\n" + kLast;
    // One user per hash method, named after the method, so the -v loop can build each right
    // password as the name plus "pw".
    if (name == "mixed")
        return "des:RqrWQ50TnfT2Q\n"
               "apr1:$apr1$6M3Y8Z0X$.DljSqJqUwbF41P5Clk2l/\n"
               "bcrypt:$2y$05$2ZARo8EyVponsy3Ly0nFz.NyiHDLAi1OZC3WdcTmG5hWczLC7ib0m\n"
               "sha256:$5$HrotiwVSbjzas8by$yGfESmNgkwg2a.xeL9CprFx/JAp76v57DsmCI1ZvTZ9\n"
               "sha512:$6$rounds=6000$1u05u768ubvbTmWh$sj0FuSXezJac9ne/Df./qqlEbkRnRpnK2EQUxlekLD"
               "U5Up0IWvUZ7l7DQFOQums9M8o/hRoHlpLbGh4YHRDW9.\n"
               "sha1:{SHA}hWK/nKq6ApDFwwVB9GNyLi7WBzM=\n"
               "yescrypt:$y$j7T$3gor5SHrKBMn08PQER1rO/"
               "$GYyjyAthawpzMpcrcB.Q..RiBkrU2FXz5EcAPGeU2ED\n";
    // A line with no colon between two users; the rows using it expect status 7 from both tools.
    if (name == "invalid")
        return kAlice + "\ngarbage without a colon\n" + kBob + "\n";
    // The length 3 is given explicitly because a plain C string would end at the NUL. The bob line
    // is followed directly by the NUL, with no line end before it.
    if (name == "binary")
        return kAlice + "\n" + kBob + QByteArray("\0x\n", 3);
    // A bcrypt prefix with far too little after it, used only by the last marked row.
    if (name == "malformed")
        return "alice:$2y$05$invalid\n";
    if (name == "empty")
        return QByteArray();
    // Same bytes as "lf"; prepare changes its mode afterwards, and sameCommandLines runs both
    // tools as nobody for it.
    if (name == "read-only")
        return kAlice + "\n" + kBob + "\n";
    return QByteArray(); // "missing", "folder", "missing folder": no file
}

// What stands in for a new hash: its method and parameters, not its salt.
// "$2y$10$", "$5$rounds=1000$", "$y$j9T$", "$apr1$", "{SHA}", "des".
QByteArray scheme(const QByteArray& hash) {
    // Checked first, so a {SHA} value is masked as "{SHA}" whatever follows it.
    if (hash.startsWith("{SHA}"))
        return "{SHA}";
    // Static, so the pattern is compiled only once. Thirteen characters of the crypt alphabet;
    // kBob's "s0o.HWD8J/tlc" has 13 and masks as "des".
    static const QRegularExpression des(QStringLiteral("^[./0-9A-Za-z]{13}$"));
    if (des.match(QString::fromLatin1(hash)).hasMatch())
        return "des";
    // Any other value without a leading '$' gives an empty scheme, which mask treats as not being
    // a new hash.
    if (!hash.startsWith('$'))
        return QByteArray();
    // "$2y$10$rest" splits into "", "2y", "10", "rest", so parts[1] is the method and parts[2] its
    // parameters or its salt. Fewer than four parts means there was no third '$'.
    const QList<QByteArray> parts = hash.split('$');
    if (parts.size() < 4)
        return QByteArray();
    const QByteArray id = parts[1];
    // For "$apr1$salt$digest" only "$apr1$" is kept, because parts[2] is the salt.
    QByteArray kept = "$" + id + "$";
    // parts[2] is kept only where it is a cost or a parameter set: "$2y$10$salt" gives "$2y$10$",
    // and "$5$rounds=1000$salt$x" gives "$5$rounds=1000$". A "$5$salt$x" without rounds gives
    // "$5$", so differing salts still compare alike.
    if (id == "2y" || id == "2a" || id == "2b" || id == "y" ||
        ((id == "5" || id == "6") && parts[2].startsWith("rounds=")))
        kept += parts[2] + "$";
    return kept;
}

// The masked bytes that the two tools' results are compared on, together with the raw new hashes
// that each must verify with the other tool.
struct Masked {
    QByteArray text;
    QList<QByteArray> newHashes;
};

// Lines of `user` whose hash is not one of the fixture's, as
// "user:<scheme><new>"; everything else byte for byte.
Masked mask(const QByteArray& content, const QByteArray& user, const QByteArray& original) {
    Masked masked;
    // With no changed user (deletes, checks, failures) nothing is masked, so the files are
    // compared byte for byte.
    if (user.isEmpty()) {
        masked.text = content;
        return masked;
    }
    // Splitting only on '\n' keeps any '\r' inside each line, so a CRLF line is looked up in the
    // fixture whole, line end included.
    const QList<QByteArray> originalLines = original.split('\n');
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // The '\r' is taken off only for matching and is put back at 112, so a changed line's CR
        // or LF ending is still compared.
        const bool cr = line.endsWith('\r');
        const QByteArray text = cr ? line.chopped(1) : line;
        // A line of the user counts as new only if that exact line is not one of the fixture's: in
        // "LF: change", bob's untouched line stays as it is. For standard output the original is
        // empty, so every line of the user there counts as new.
        if (text.startsWith(user + ':') && !originalLines.contains(line)) {
            // The hash begins right after "user:".
            const QByteArray hash = text.mid(user.size() + 1);
            const QByteArray kind = scheme(hash);
            // A value that scheme() cannot place stays in the text unmasked and is not collected,
            // so such a value shows up in the comparison as it is.
            if (!kind.isEmpty()) {
                masked.newHashes.append(hash);
                line = user + ':' + kind + "<new>" + (cr ? "\r" : "");
            }
        }
        // A '\n' is put back between pieces but not after the last one: "a\nb\n" splits into "a",
        // "b", "" and is rebuilt exactly, while a file without a final line end stays without one.
        masked.text += line + (i + 1 < lines.size() ? "\n" : "");
    }
    return masked;
}

using Run = ProgramRun;

// asNobody defaults to false; only the read-only rows set it.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
        bool asNobody = false) {
    return RunProgram(program, arguments, input, asNobody);
}

// The file's bytes, "<none>" when there is none, "<folder>" for a folder.
QByteArray resultOf(const QString& path) {
    // The folder test comes before the existence test because a folder also exists.
    const QFileInfo info(path);
    if (info.isDir())
        return "<folder>";
    if (!info.exists())
        return "<none>";
    return readFile(path);
}

// `user:hash` as a one-line file, checked by `program -vb`.
bool verifiesWith(const QString& program, const QString& folder, const QByteArray& user,
                  const QByteArray& hash, const QByteArray& password) {
    // The name uses the first eight bytes of the hash in hex. Each call writes the file anew
    // before its check, and the checks run one after another, so two hashes whose names collide do
    // no harm.
    const QString path =
        folder + QStringLiteral("/verify-%1").arg(QString::fromLatin1(hash.toHex().left(16)));
    QFile file(path);
    // A file that cannot be written counts as a failed check, so the caller's QVERIFY fails.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(user + ':' + hash + '\n');
    file.close();
    // -vb takes the password from the command line; status 0 means the password matches.
    const Run check = run(program, {QStringLiteral("-vb"), path, QString::fromUtf8(user),
                                    QString::fromUtf8(password)});
    // The QVERIFY at the caller only shows false, so the refusing tool's status and error text are
    // logged here.
    if (check.exitCode != 0)
        qWarning() << program << "-vb" << user << hash << "->" << check.exitCode << check.err;
    return check.exitCode == 0;
}

} // namespace

// Each data row runs one command line through both tools on separate copies of one fixture, then
// compares the masked results and cross-checks every new hash.
class TestPasswdPeers : public QObject {
    Q_OBJECT

    // Sets up `folder`/.htpasswd for `fixtureName` and returns the path.
    static QString prepare(const QString& folder, const QByteArray& fixtureName) {
        // The folder, like the scratch folder, gets mode 0755 so that the user nobody can reach
        // the file in the read-only rows.
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QString path = folder + QStringLiteral("/.htpasswd");
        // "folder" puts a directory where the file would be. "missing folder" returns a path below
        // folders that are never created. "missing" creates nothing.
        if (fixtureName == "folder")
            QDir().mkpath(path);
        else if (fixtureName == "missing folder")
            return folder + QStringLiteral("/no/such/folder/.htpasswd");
        else if (fixtureName != "missing")
            writeFile(path, fixture(fixtureName));
        // Mode 0644 leaves writing to the owner alone, so as nobody the tools can read the file
        // but not change it.
        if (fixtureName == "read-only")
            ::chmod(QFile::encodeName(path).constData(), 0644); // root's; the tools run as nobody
        return path;
    }

    // The placeholder "FILE" becomes each tool's own copy, so one row drives both tools without
    // sharing a file; every other argument is passed through as UTF-8.
    static QStringList arguments(const QList<QByteArray>& row, const QString& path) {
        QStringList list;
        for (const QByteArray& argument : row)
            list << (argument == "FILE" ? path : QString::fromUtf8(argument));
        return list;
    }

private slots:
    // -nb prints a record to standard output and needs no file, so it tests that the peer runs at
    // all.
    void initTestCase() {
        QVERIFY2(QFileInfo(kTool).isExecutable(), qPrintable(kTool));
        QVERIFY2(run(kPeer, {QStringLiteral("-nb"), QStringLiteral("u"), QStringLiteral("p")})
                         .exitCode == 0,
                 "htpasswd (apache2-utils) is needed as the peer");
    }

    void sameCommandLines_data() {
        QTest::addColumn<QByteArray>("fixtureName");
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("changedUser"); // whose hash is new
        QTest::addColumn<QByteArray>("password");    // the new hash's password
        QTest::addColumn<int>("exitCode");           // ours; htpasswd's too when unmarked
        QTest::addColumn<QString>("difference");     // empty: same as htpasswd
        QTest::addColumn<int>("peerExitCode");       // marked rows: htpasswd's
        QTest::addColumn<QByteArray>("expected");    // marked rows: our masked file

        using L = QList<QByteArray>;
        // Empty stands for no input, no changed user or no password.
        const QByteArray none;
        // A marker rather than the real bytes; sameCommandLines replaces it with the row's fixture
        // before comparing.
        const QByteArray unchanged = "<unchanged>";
        // An unmarked row: its status doubles as htpasswd's, and its expected file is left empty
        // because the two tools' files are compared with each other instead.
        auto same = [&](const char* name, const QByteArray& fixtureName, const L& args,
                        const QByteArray& input, const QByteArray& user, const QByteArray& password,
                        int exitCode) {
            QTest::newRow(name) << fixtureName << args << input << user << password << exitCode
                                << QString() << exitCode << QByteArray();
        };
        // A non-empty reason marks the row; only our masked file is then checked against expected,
        // and htpasswd's file is not compared.
        auto differs = [&](const char* name, const QByteArray& fixtureName, const L& args,
                           const QByteArray& input, const QByteArray& user,
                           const QByteArray& password, int exitCode, const char* why,
                           int peerExitCode, const QByteArray& expected) {
            QTest::newRow(name) << fixtureName << args << input << user << password << exitCode
                                << QString::fromLatin1(why) << peerExitCode << expected;
        };

        // Adding, changing and deleting in ordinary files.
        same("LF: add", "lf", {"-bm", "FILE", "carol", "carolpw"}, none, "carol", "carolpw", 0);
        same("LF: change", "lf", {"-bm", "FILE", "alice", "new"}, none, "alice", "new", 0);
        same("LF: delete", "lf", {"-D", "FILE", "bob"}, none, none, none, 0);
        // Deleting a user who is not there still ends with 0 in both tools.
        same("LF: delete a missing user", "lf", {"-D", "FILE", "zed"}, none, none, none, 0);
        same("CRLF: delete", "crlf", {"-D", "FILE", "alice"}, none, none, none, 0);
        same("comments: change", "comments", {"-bm", "FILE", "bob", "new"}, none, "bob", "new", 0);
        same("comments: add", "comments", {"-bm", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        same("comments: delete", "comments", {"-D", "FILE", "alice"}, none, none, none, 0);
        // Both alice lines are masked, and both of their new hashes must verify.
        same("duplicates: change reaches both lines", "duplicates", {"-bm", "FILE", "alice", "new"},
             none, "alice", "new", 0);
        same("duplicates: delete removes both lines", "duplicates", {"-D", "FILE", "alice"}, none,
             none, none, 0);
        same("empty file: add", "empty", {"-bm", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        // Both tools must accept -C together with -m and write an ordinary MD5 line.
        same("-m -C is ignored with a warning", "lf", {"-bm", "-C", "5", "FILE", "carol", "pw"},
             none, "carol", "pw", 0);

        // Every method flag, with the same work factor where it has one.
        same("-m", "lf", {"-bm", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        // -C 5 as two arguments and -C4 as one: both spellings of an option value are tried.
        same("-B -C 5", "lf", {"-bB", "-C", "5", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        same("-B -C 4", "lf", {"-bB", "-C4", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        same("-2", "lf", {"-b2", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        same("-5", "lf", {"-b5", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        // Masks as "$5$rounds=10000$<new>", so the two tools must also agree on how they record
        // the rounds.
        same("-2 -r 10000", "lf", {"-b2", "-r", "10000", "FILE", "carol", "pw"}, none, "carol",
             "pw", 0);
        same("-5 -r 20000", "lf", {"-b5", "-r20000", "FILE", "carol", "pw"}, none, "carol", "pw",
             0);
        // -d masks as "des" and -s as "{SHA}".
        same("-d", "lf", {"-bd", "FILE", "carol", "pw"}, none, "carol", "pw", 0);
        same("-s", "lf", {"-bs", "FILE", "carol", "pw"}, none, "carol", "pw", 0);

        // Checking every method, right and wrong.
        for (const char* user : {"des", "apr1", "bcrypt", "sha256", "sha512", "sha1", "yescrypt"}) {
            const QByteArray name = user;
            QTest::newRow(qPrintable("-v right: " + name))
                << QByteArray("mixed") << L{"-vb", "FILE", name, name + "pw"} << none << none
                << none << 0 << QString() << 0 << QByteArray();
            QTest::newRow(qPrintable("-v wrong: " + name))
                << QByteArray("mixed") << L{"-vb", "FILE", name, "wrong"} << none << none << none
                << 3 << QString() << 3 << QByteArray();
        }
        // An unknown user in -v ends with 6, not 3.
        same("-v of a missing user", "lf", {"-vb", "FILE", "zed", "x"}, none, none, none, 6);
        // -i reads the password being checked from standard input.
        same("-v from a pipe (-i)", "lf", {"-vi", "FILE", "alice"}, "alicepw\n", none, none, 0);
        same("-v on a CRLF file", "crlf", {"-vb", "FILE", "bob", "bobpw"}, none, none, none, 0);

        // Passwords from standard input.
        same("-i from a pipe", "lf", {"-im", "FILE", "carol"}, "piped\n", "carol", "piped", 0);
        same("-i: CR LF dropped", "lf", {"-im", "FILE", "carol"}, "piped\r\n", "carol", "piped", 0);
        same("-i: no line end", "lf", {"-im", "FILE", "carol"}, "piped", "carol", "piped", 0);
        // Without -b or -i the password is asked for twice, and both answers come from the pipe.
        same("asked twice, from a pipe", "lf", {"-m", "FILE", "carol"}, "twice\ntwice\n", "carol",
             "twice", 0);
        // The answers differ, so nothing is written and both tools end with 3.
        same("asked twice, they differ", "lf", {"-m", "FILE", "carol"}, "one\ntwo\n", none, none,
             3);
        // The explicit length keeps the NUL and what follows it in the input; the stored password
        // is "piped" only.
        same("-i: a NUL ends the password", "lf", {"-is", "FILE", "carol"},
             QByteArray("piped\0rest\n", 11), "carol", "piped", 0);
        // 300 bytes with no line end: both tools must refuse with 5.
        same("-i: too long", "lf", {"-im", "FILE", "carol"}, QByteArray(300, 'a'), none, none, 5);

        // -n: the record on standard output.
        same("-n", "missing", {"-nbm", "carol", "pw"}, none, "carol", "pw", 0);
        same("-n from a pipe", "missing", {"-nim", "carol"}, "pw\n", "carol", "pw", 0);
        same("-n -B -C 5", "missing", {"-nbB", "-C", "5", "carol", "pw"}, none, "carol", "pw", 0);

        // Missing files and folders.
        same("missing file without -c", "missing", {"-bm", "FILE", "carol", "pw"}, none, none, none,
             1);
        same("missing file with -c", "missing", {"-cbm", "FILE", "carol", "pw"}, none, "carol",
             "pw", 0);
        // With -c the existing file's contents are replaced; both tools must leave the same masked
        // file.
        same("-c rewrites an existing file", "comments", {"-cbm", "FILE", "carol", "pw"}, none,
             "carol", "pw", 0);
        // -c cannot create the folders above the file.
        same("-c in a missing folder", "missing folder", {"-cbm", "FILE", "carol", "pw"}, none,
             none, none, 1);
        same("-D of a missing file", "missing", {"-D", "FILE", "alice"}, none, none, none, 1);
        same("-v of a missing file", "missing", {"-vb", "FILE", "alice", "x"}, none, none, none, 1);
        same("folder as file: add", "folder", {"-bm", "FILE", "carol", "pw"}, none, none, none, 1);
        same("folder as file: -c", "folder", {"-cbm", "FILE", "carol", "pw"}, none, none, none, 1);
        same("folder as file: -v", "folder", {"-vb", "FILE", "alice", "x"}, none, none, none, 1);
        same("folder as file: -D", "folder", {"-D", "FILE", "alice"}, none, none, none, 1);
        // Run as the user nobody: the file is root's and mode 0644.
        same("read-only: change", "read-only", {"-bm", "FILE", "alice", "new"}, none, none, none,
             1);
        same("read-only: -D", "read-only", {"-D", "FILE", "alice"}, none, none, none, 1);
        same("read-only: -c", "read-only", {"-cbm", "FILE", "carol", "pw"}, none, none, none, 1);
        // Reading stays allowed, so the check succeeds.
        same("read-only: -v still reads", "read-only", {"-vb", "FILE", "alice", "alicepw"}, none,
             none, none, 0);

        // Bad input.
        same("user name with ':'", "lf", {"-bm", "FILE", "a:b", "pw"}, none, none, none, 6);
        same("-v of a user name with ':'", "lf", {"-vb", "FILE", "a:b", "pw"}, none, none, none, 6);
        // The name passed is 256 bytes long; both tools refuse with 5.
        same("user name of 256 bytes", "lf", {"-bm", "FILE", QByteArray(256, 'u'), "pw"}, none,
             none, none, 5);
        // Longer than the method reads: taken, as by htpasswd (with a warning).
        same("-B password of 100 bytes", "lf",
             {"-bB", "-C", "5", "FILE", "carol", QByteArray(100, 'p')}, none, "carol",
             QByteArray(100, 'p'), 0);
        same("-d password of 12 bytes", "lf", {"-bd", "FILE", "carol", "twelve-bytes"}, none,
             "carol", "twelve-bytes", 0);
        // Far above what both tools accept: 5, and no file change.
        same("password of 300 bytes", "lf", {"-bm", "FILE", "carol", QByteArray(300, 'p')}, none,
             none, none, 5);
        // A line that is not "user:hash" makes the whole file unusable for changes (7).
        same("not a password file: add", "invalid", {"-bm", "FILE", "carol", "pw"}, none, none,
             none, 7);
        same("not a password file: -D", "invalid", {"-D", "FILE", "bob"}, none, none, none, 7);
        // htpasswd stops at a wrong password, and reads on after a right one.
        same("not a password file: -v, right password before the bad line", "invalid",
             {"-vb", "FILE", "alice", "alicepw"}, none, none, none, 7);
        // A wrong password ends the check at alice's line, with 3, before the bad line is read.
        same("not a password file: -v, wrong password before the bad line", "invalid",
             {"-vb", "FILE", "alice", "wrong"}, none, none, none, 3);
        // bob comes after the bad line, which ends the check with 7.
        same("not a password file: -v after it", "invalid", {"-vb", "FILE", "bob", "bobpw"}, none,
             none, none, 7);
        // An unknown option letter: usage error 2.
        same("bad command line", "lf", {"-bx", "FILE", "carol", "pw"}, none, none, none, 2);
        // -c and -n together are refused as a usage error.
        same("-c with -n", "lf", {"-cn", "carol"}, none, none, none, 2);

        // Deliberate differences.
        const QByteArray lf = fixture("lf");
        // htpasswd still ends with 0 here; only our file is compared, and it must hold a bcrypt
        // line of cost 10.
        differs("default method", "lf", {"-b", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "bcrypt cost 10 instead of MD5", 0, lf + "carol:$2y$10$<new>\n");
        differs("-B default cost", "lf", {"-bB", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "bcrypt's default cost is 10, not 5", 0, lf + "carol:$2y$10$<new>\n");
        // htpasswd rejects -y as a bad option (2); ours writes "$y$j9T$…".
        differs("-y yescrypt", "lf", {"-by", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "htpasswd has no yescrypt", 2, lf + "carol:$y$j9T$<new>\n");
        // Ours ends with 2 and leaves the file unchanged; htpasswd accepts -p.
        differs("-p plain text", "lf", {"-bp", "FILE", "carol", "pw"}, none, none, none, 2,
                "plain text is refused", 0, unchanged);
        // Ours first ends the last line and then adds carol on a line of her own.
        differs("no line end: add", "no line end", {"-bm", "FILE", "carol", "pw"}, none, "carol",
                "pw", 0, "htpasswd glues the new user onto the last line", 0,
                kAlice + "\n" + kLast + "\ncarol:$apr1$<new>\n");
        differs("no line end: change the last line", "no line end", {"-bm", "FILE", "last", "new"},
                none, "last", "new", 0,
                "the changed line keeps its (missing) line end; htpasswd adds LF", 0,
                kAlice + "\nlast:$apr1$<new>");
        // The changed line keeps its CR LF; mask puts the '\r' back, so this is checked.
        differs("CRLF: change", "crlf", {"-bm", "FILE", "alice", "new"}, none, "alice", "new", 0,
                "htpasswd writes the changed line with LF", 0,
                "alice:$apr1$<new>\r\n" + kBob + "\r\n");
        differs("CRLF: add", "crlf", {"-bm", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "htpasswd adds a LF line to a CRLF file", 0,
                kAlice + "\r\n" + kBob + "\r\ncarol:$apr1$<new>\r\n");
        // The expected file holds a hash marked rounds=1000 where 999 was asked for.
        differs("-2 -r 999", "lf", {"-b2", "-r", "999", "FILE", "carol", "pw"}, none, "carol", "pw",
                0, "htpasswd stores the failure token *0", 0, lf + "carol:$5$rounds=1000$<new>\n");
        differs("-2 -C 5", "lf", {"-b2", "-C", "5", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "htpasswd reads -C as 5 rounds and stores *0", 0,
                lf + "carol:$5$rounds=1000$<new>\n");
        // Ours writes a cost of 04, while htpasswd fails with 3.
        differs("-B -C 3", "lf", {"-bB", "-C", "3", "FILE", "carol", "pw"}, none, "carol", "pw", 0,
                "cost 3 moved to 4; htpasswd fails with 3", 3, lf + "carol:$2y$04$<new>\n");
        // Ours refuses with 2 and htpasswd with 3; neither writes anything.
        differs("-B -C 40", "lf", {"-bB", "-C", "40", "FILE", "carol", "pw"}, none, none, none, 2,
                "cost 31 would take days: refused as a bad command line", 3, unchanged);
        // The empty string is passed as an argument of its own.
        differs("empty user", "lf", {"-bm", "FILE", "", "pw"}, none, none, none, 6,
                "htpasswd writes ':hash'", 0, unchanged);
        differs("-n of an empty user", "missing", {"-nbm", "", "pw"}, none, none, none, 6,
                "htpasswd prints ':hash'", 0, "<none>");
        differs("user name with a tab", "lf", {"-bm", "FILE", "a\tb", "pw"}, none, none, none, 6,
                "htpasswd writes the control character", 0, unchanged);
        differs("user name starting with a blank", "lf", {"-bm", "FILE", " carol", "pw"}, none,
                none, none, 6, "Apache would read the user 'carol'", 0, unchanged);
        // Ours sees the NUL and refuses the file (7).
        differs("binary file", "binary", {"-bm", "FILE", "carol", "pw"}, none, none, none, 7,
                "htpasswd cuts the file at the NUL byte and glues the user on", 0, unchanged);
        // No input at all: ours ends with 4 and writes nothing.
        differs("asked twice, no input at all", "lf", {"-m", "FILE", "carol"}, none, none, none, 4,
                "htpasswd stores an empty password", 0, unchanged);
        // Ours counts the malformed hash as a failed check (3); htpasswd's status is recorded as
        // observed.
        differs("-v of a malformed hash", "malformed", {"-vb", "FILE", "alice", "pw"}, none, none,
                none, 3, "htpasswd ends with the undocumented status 9", 9, unchanged);
    }

    void sameCommandLines() {
        QFETCH(QByteArray, fixtureName);
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, changedUser);
        QFETCH(QByteArray, password);
        QFETCH(int, exitCode);
        QFETCH(QString, difference);
        QFETCH(int, peerExitCode);
        QFETCH(QByteArray, expected);

        // A new scratch folder for each row, so no row sees another row's files.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Mode 0755 so that nobody can reach the copies in the read-only rows.
        QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
        // The "ours" and "peer" folders both hold a file named .htpasswd, so the two tools see the
        // same file name.
        const QString oursPath = prepare(scratch.filePath(QStringLiteral("ours")), fixtureName);
        const QString peerPath = prepare(scratch.filePath(QStringLiteral("peer")), fixtureName);
        // Only the read-only rows run as nobody; all the other rows run as the test's own user.
        const bool asNobody = fixtureName == "read-only";

        // Ours runs first, then the peer, each on its own copy with the same standard input.
        const Run ours = run(kTool, this->arguments(arguments, oursPath), input, asNobody);
        const Run peer = run(kPeer, this->arguments(arguments, peerPath), input, asNobody);
        const QByteArray original = fixture(fixtureName);
        const Masked oursFile = mask(resultOf(oursPath), changedUser, original);
        const Masked peerFile = mask(resultOf(peerPath), changedUser, original);
        // Masked with an empty original, so any line of the changed user in the output counts as
        // new; this is how -n results are compared.
        const Masked oursOut = mask(ours.out, changedUser, {});
        const Masked peerOut = mask(peer.out, changedUser, {});

        // Our status is checked in every row, and our error text is shown when it is wrong.
        QVERIFY2(ours.exitCode == exitCode, qPrintable(QStringLiteral("ours %1, expected %2: %3")
                                                           .arg(ours.exitCode)
                                                           .arg(exitCode)
                                                           .arg(QString::fromUtf8(ours.err))));
        // Unmarked: same status, and the same masked file and standard output; error output is not
        // compared.
        if (difference.isEmpty()) {
            QVERIFY2(peer.exitCode == exitCode, qPrintable(QStringLiteral("htpasswd %1: %2")
                                                               .arg(peer.exitCode)
                                                               .arg(QString::fromUtf8(peer.err))));
            QCOMPARE(oursFile.text, peerFile.text);
            QCOMPARE(oursOut.text, peerOut.text);
        } else {
            // The reason is printed in the test log, so each deliberate difference shows up in
            // every run.
            qInfo("marked difference: %s", qPrintable(difference));
            // htpasswd's observed status is pinned, so a change in the peer's behaviour also fails
            // the row.
            QCOMPARE(peer.exitCode, peerExitCode);
            // "<unchanged>" stands for the row's own fixture bytes.
            QCOMPARE(oursFile.text, expected == "<unchanged>" ? original : expected);
        }
        // Nothing but an exit status 0 changes a file.
        if (ours.exitCode != 0)
            QCOMPARE(resultOf(oursPath), fixtureName == "folder" ? QByteArray("<folder>")
                                         : fixtureName.startsWith("missing") ? QByteArray("<none>")
                                                                             : original);

        // The new hashes verify with the other tool.
        if (!changedUser.isEmpty() && ours.exitCode == 0) {
            // File and output hashes are pooled: -n rows have theirs only in the output.
            const QList<QByteArray> oursHashes = oursFile.newHashes + oursOut.newHashes;
            // A success for a changed user must leave at least one hash that was masked; otherwise
            // masking found nothing to compare.
            QVERIFY(!oursHashes.isEmpty());
            // Each of our new hashes must be accepted by htpasswd with the row's password.
            for (const QByteArray& hash : oursHashes)
                QVERIFY(verifiesWith(kPeer, scratch.path(), changedUser, hash, password));
        }
        // Only unmarked rows: in marked rows htpasswd may fail or store something other than a
        // usable hash.
        if (!changedUser.isEmpty() && difference.isEmpty()) {
            const QList<QByteArray> peerHashes = peerFile.newHashes + peerOut.newHashes;
            QVERIFY(!peerHashes.isEmpty());
            for (const QByteArray& hash : peerHashes)
                QVERIFY(verifiesWith(kTool, scratch.path(), changedUser, hash, password));
        }
    }
};

// The test runs with a non-GUI application object, since it needs no windows.
QTEST_GUILESS_MAIN(TestPasswdPeers)
#include "test_passwd_peers.moc"
