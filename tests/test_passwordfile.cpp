// The password file in memory: what is read goes back byte for byte, each
// line is read as the servers read it (the table of line forms was found by
// trying each on Apache httpd, nginx, lighttpd and htpasswd -v), and edits
// touch only their own line, never gluing two lines together.

#include "core/passwordfile.h"

#include <QTest>

using Kind = PasswordFileLine::Kind;
// Registering both enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH; addColumn<Kind> would not compile without it.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(UserNameProblem)

namespace {

// Two fixed hashes that differ, so that a line an edit wrote can be told apart in the bytes; the
// tests only compare them as bytes and never check a password against them.
const QByteArray kBcrypt = "$2y$05$r7q/U9jgfofeduRyMqQSJOq3XBM3X7W4UpK2q.HwcBJJfF.1ad1qW";
// Every edit in these tests writes kNew.
const QByteArray kNew = "$apr1$sTtuU/cl$HgTPPL6AGTNNVOWxziIlW.";

// The model after edits must be what reading its bytes gives: the edited
// lines are then exactly what the next reader (or the servers) will see.
void verifyReadsBackAsItself(const PasswordFile& file) {
    // Parsing the written bytes afresh makes every mark below come from a plain reading, not from
    // whatever the edits left behind.
    const PasswordFile reread = PasswordFile::fromBytes(file.toBytes());
    // The counts are compared first so that an edit that glued or split lines fails here instead
    // of indexing past the end of the reread lines.
    QCOMPARE(reread.lines().size(), file.lines().size());
    for (qsizetype i = 0; i < file.lines().size(); ++i) {
        const PasswordFileLine& ours = file.lines()[i];
        const PasswordFileLine& theirs = reread.lines()[i];
        // Text and line end are compared apart, so a CR that moved between the two would show even
        // though the bytes are the same.
        QCOMPARE(ours.text(), theirs.text());
        QCOMPARE(ours.lineEnd(), theirs.lineEnd());
        // kind, readDifferently and duplicate are plain fields that depend on the lines before; an
        // edit that left a later line's marks stale fails on these.
        QCOMPARE(ours.kind, theirs.kind);
        QCOMPARE(ours.user(), theirs.user());
        QCOMPARE(ours.hash(), theirs.hash());
        QCOMPARE(ours.readDifferently, theirs.readDifferently);
        QCOMPARE(ours.duplicate, theirs.duplicate);
    }
}

} // namespace

// Each private slot is a Qt Test function, and a slot with the suffix _data fills the table its
// namesake runs once per row.
class PasswordFileTest : public QObject {
    Q_OBJECT

private slots:
    // ---- reading and writing back ----------------------------------------

    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lineCount");
        // No bytes give no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("LF") << "alice:" + kBcrypt + "\nbob:" + kNew + "\n" << 2;
        QTest::newRow("CRLF") << "alice:" + kBcrypt + "\r\nbob:" + kNew + "\r\n" << 2;
        QTest::newRow("mixed line ends") << QByteArray("a:x\r\nb:y\nc:z\r\n") << 3;
        QTest::newRow("last line without line end") << QByteArray("a:x\nb:y") << 2;
        QTest::newRow("last line ending in CR only") << QByteArray("a:x\nb:y\r") << 2;
        // A lone LF is one blank line with empty text, not an empty line before and after it.
        QTest::newRow("only a line end") << QByteArray("\n") << 1;
        QTest::newRow("only CR LF") << QByteArray("\r\n") << 1;
        // A CR counts as a line end only before an LF, so this is one line whose text is the CR
        // and whose line end is empty.
        QTest::newRow("a lone CR") << QByteArray("\r") << 1;
        QTest::newRow("blank lines") << QByteArray("\n\n \t\n\r\n") << 4;
        // Only the CR right before the LF joins it as the line end; the first CR stays in the
        // text.
        QTest::newRow("CR CR LF") << QByteArray("a:x\r\r\nb:y\r\r\n") << 2;
        QTest::newRow("CR inside a line") << QByteArray("a:x\ry\nb\r:z") << 2;
        // A hash sign after the start of a line does not make it a comment; the first line here is
        // a comment, the second an indented one.
        QTest::newRow("comments") << QByteArray("# users\n  # indented\na:x # no comment\n") << 3;
        QTest::newRow("non-UTF-8 bytes") << QByteArray("j\xf6rg:x\n\xff\xfe:y\n#\xc3\n") << 3;
        QTest::newRow("lines without colon") << QByteArray("alice\nbob\n:x\n") << 3;
        QTest::newRow("digest lines")
            << QByteArray("u:realm:0123456789abcdef0123456789abcdef\n") << 1;
        // The 9000-byte line is kept whole in its text; its length changes how it is read, not how
        // it is split.
        QTest::newRow("over-long line") << QByteArray(9000, 'u') + ":x\na:y\n" << 2;
        QTest::newRow("duplicates") << QByteArray("a:x\na:y\na:z") << 3;
        QTest::newRow("control bytes") << QByteArray("a\x01:x\n\x7f:y\x1b\n\f\n") << 3;
        QTest::newRow("further fields") << QByteArray("a:x:y:z\n a:x \n") << 2;
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lineCount);
        // Each row is read and written back with no edit in between.
        const PasswordFile file = PasswordFile::fromBytes(bytes);
        // Bytes go back unchanged, down to a missing last line end and a stray CR.
        QCOMPARE(file.toBytes(), bytes);
        QCOMPARE(file.lines().size(), lineCount);
        // Reading alone never marks the file as modified.
        QVERIFY(!file.isModified());
        for (qsizetype i = 0; i < file.lines().size(); ++i) {
            const PasswordFileLine& line = file.lines()[i];
            QVERIFY(!line.text().contains('\n'));
            // Only the last line may lack a line end, and a line end is only ever LF or CR LF,
            // never a lone CR.
            const bool last = i == file.lines().size() - 1;
            if (last)
                QVERIFY(line.lineEnd().isEmpty() || line.lineEnd() == "\n" ||
                        line.lineEnd() == "\r\n");
            else
                QVERIFY(line.lineEnd() == "\n" || line.lineEnd() == "\r\n");
            // With a bare LF as its end, a line's text never ends in CR: a CR before the LF always
            // goes into the line end.
            QVERIFY(line.lineEnd() != "\n" || !line.text().endsWith('\r'));
        }
        // Every line is counted once, either as a user line (duplicates included) or as another
        // line.
        QCOMPARE(file.userCount() + file.otherLineCount(), lineCount);
    }

    // One line each: what Apache reads from it, and whether nginx, lighttpd
    // and htpasswd -v read the same (Apache 2.4.72, nginx 1.22.1, lighttpd
    // 1.4.69, htpasswd of apache2-utils 2.4.72, each tried as a black box).
    void lineKinds_data() {
        // In every row the expected user and hash are Apache's reading of the line, and
        // readDifferently tells whether another of the readers takes it otherwise.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<bool>("readDifferently");
        const QByteArray lf = "\n";
        const QByteArray crlf = "\r\n";
        const QByteArray h = kBcrypt;
        QTest::newRow("user:hash")
            << "alice:" + h << lf << Kind::User << QByteArray("alice") << h << false;
        QTest::newRow("CRLF") << "alice:" + h << crlf << Kind::User << QByteArray("alice") << h
                              << false;
        // Every reader drops one CR at the end, with or without the LF.
        QTest::newRow("CR, no LF") << "alice:" + h + "\r" << QByteArray() << Kind::User
                                   << QByteArray("alice") << h << false;
        // An empty hash still gives a user line, and all readers agree on it.
        QTest::newRow("empty hash") << QByteArray("alice:") << lf << Kind::User
                                    << QByteArray("alice") << QByteArray() << false;
        // Apache and htpasswd skip it, nginx and lighttpd take it as the user's.
        QTest::newRow("blank before the user")
            << " alice:" + h << lf << Kind::User << QByteArray("alice") << h << true;
        QTest::newRow("tab before the user")
            << "\talice:" + h << lf << Kind::User << QByteArray("alice") << h << true;
        // Apache drops white space at the line's end, the others keep it.
        QTest::newRow("blank after the hash")
            << "alice:" + h + " " << lf << Kind::User << QByteArray("alice") << h << true;
        QTest::newRow("tab after the hash")
            << "alice:" + h + "\t" << crlf << Kind::User << QByteArray("alice") << h << true;
        QTest::newRow("VT after the hash")
            << "alice:" + h + "\v" << lf << Kind::User << QByteArray("alice") << h << true;
        // All readers drop the CR; then only Apache drops the blank, so the readers differ.
        QTest::newRow("blank CR, no LF") << "alice:" + h + " \r" << QByteArray() << Kind::User
                                         << QByteArray("alice") << h << true;
        // nginx stops at the first CR, lighttpd drops only one.
        QTest::newRow("CR CR LF") << "alice:" + h + "\r" << crlf << Kind::User
                                  << QByteArray("alice") << h << true;
        // Apache keeps the CR and what follows it in the hash.
        QTest::newRow("CR inside")
            << "alice:" + h + "\rx" << lf << Kind::User << QByteArray("alice") << h + "\rx" << true;
        // Apache and nginx end the hash there, lighttpd and htpasswd -v do not.
        QTest::newRow("further field")
            << "alice:" + h + ":comment" << lf << Kind::User << QByteArray("alice") << h << true;
        QTest::newRow("empty further field")
            << "alice:" + h + ":" << lf << Kind::User << QByteArray("alice") << h << true;
        // All read the same blank, and all refuse the password.
        QTest::newRow("blank before the hash")
            << "alice: " + h << lf << Kind::User << QByteArray("alice") << " " + h << false;
        // The trailing blank stays part of the user name.
        QTest::newRow("blank after the user")
            << "alice :" + h << lf << Kind::User << QByteArray("alice ") << h << false;
        QTest::newRow("non-UTF-8 user")
            << "j\xf6rg:" + h << lf << Kind::User << QByteArray("j\xf6rg") << h << false;
        // A hash sign at the start makes the whole line a comment, even though it has a colon.
        QTest::newRow("comment") << "#alice:" + h << lf << Kind::Comment << QByteArray()
                                 << QByteArray() << false;
        QTest::newRow("indented comment") << QByteArray("  # users") << lf << Kind::Comment
                                          << QByteArray() << QByteArray() << false;
        // An empty line and a line of white space alone are both Blank.
        QTest::newRow("nothing") << QByteArray() << lf << Kind::Blank << QByteArray()
                                 << QByteArray() << false;
        QTest::newRow("white space")
            << QByteArray(" \t\f") << crlf << Kind::Blank << QByteArray() << QByteArray() << false;
        // A line without a colon names no user for findUser, yet it can still hide a later line of
        // that name (see duplicatesAndLinesBefore).
        QTest::newRow("no colon") << QByteArray("alice") << lf << Kind::Other << QByteArray()
                                  << QByteArray() << false;
        // An empty name before the colon makes the line Other, not a user with an empty name.
        QTest::newRow("empty user")
            << ":" + h << lf << Kind::Other << QByteArray() << QByteArray() << false;
        // Three fields with 32 hex digits in the third make a digest line, which is not a user
        // line here.
        QTest::newRow("digest line") << QByteArray("alice:realm:0123456789abcdef0123456789abcdef")
                                     << lf << Kind::Other << QByteArray() << QByteArray() << false;
        // With only 16 hex digits in the third field, the same form is read as a user whose hash
        // ends at the second colon.
        QTest::newRow("digest-like, not hex")
            << QByteArray("alice:x:0123456789abcdef") << lf << Kind::User << QByteArray("alice")
            << QByteArray("x") << true;
        // A control byte in the name makes the line Other.
        QTest::newRow("control byte in the user")
            << "al\x01ice:" + h << lf << Kind::Other << QByteArray() << QByteArray() << false;
        // Apache reads 8190 bytes and an LF; a longer line ends its reading.
        QTest::newRow("longest line Apache reads")
            << QByteArray(8190 - 1 - h.size(), 'u') + ":" + h << lf << Kind::User
            << QByteArray(8190 - 1 - h.size(), 'u') << h << false;
        // The same 8190-byte text with CR LF puts the CR at byte 8191, past what Apache reads, so
        // the line counts as Other.
        QTest::newRow("one byte longer") << QByteArray(8190 - 1 - h.size(), 'u') + ":" + h << crlf
                                         << Kind::Other << QByteArray() << QByteArray() << false;
    }
    void lineKinds() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, lineEnd);
        QFETCH(Kind, kind);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, hash);
        QFETCH(bool, readDifferently);
        // A comment line first puts the tested line at index 1, after a line before it, so
        // findUser must return 1 and not just 0.
        const PasswordFile file = PasswordFile::fromBytes("#first\n" + text + lineEnd);
        QCOMPARE(file.lines().size(), 2);
        const PasswordFileLine& line = file.lines()[1];
        QCOMPARE(line.text(), text);
        QCOMPARE(line.lineEnd(), lineEnd);
        QCOMPARE(line.kind, kind);
        QCOMPARE(line.user(), user);
        QCOMPARE(line.hash(), hash);
        QCOMPARE(line.readDifferently, readDifferently);
        // The file has at most one user line, so it can never be a duplicate.
        QVERIFY(!line.duplicate);
        // For rows that are not user lines the expected user is empty, so this also checks that an
        // empty name is never found.
        QCOMPARE(file.findUser(user), kind == Kind::User ? 1 : -1);
    }

    // Marks that depend on the lines before, and follow the edits.
    void duplicatesAndLinesBefore() {
        PasswordFile file = PasswordFile::fromBytes("alice:A\nbob:B\nalice:C\n");
        QCOMPARE(file.findUser("alice"), 0);
        QVERIFY(!file.lines()[0].duplicate);
        QVERIFY(file.lines()[2].duplicate);
        QVERIFY(!file.lines()[2].readDifferently); // every server uses the first
        // Removing a line renumbers those after it: the second alice moves to index 1 and, with no
        // alice before it, is no longer a duplicate.
        file.removeLine(0);
        QVERIFY(!file.lines()[1].duplicate);
        QCOMPARE(file.findUser("alice"), 1);

        // Apache and nginx take "carol" for carol with no password; lighttpd
        // skips it and lets the next line in.
        file = PasswordFile::fromBytes("carol\ncarol:C\ndave:D\n");
        // The colon-less carol line takes the name, so the next carol line is a duplicate, and
        // readDifferently because lighttpd reads it.
        QVERIFY(file.lines()[1].duplicate);
        QVERIFY(file.lines()[1].readDifferently);
        QVERIFY(!file.lines()[2].duplicate);

        // Apache reads no further than an over-long line; nginx reads on.
        file = PasswordFile::fromBytes(QByteArray(9000, 'x') + "\nerin:E\n");
        QCOMPARE(file.lines()[0].kind, Kind::Other);
        QVERIFY(file.lines()[1].readDifferently);
        // Once the long line is gone, erin is read the same by all, and no other line is left to
        // count.
        file.removeLine(0);
        QVERIFY(!file.lines()[0].readDifferently);
        QCOMPARE(file.userCount(), 1);
        QCOMPARE(file.otherLineCount(), 0);
    }

    // After any edit the marks are what reading the edited file gives,
    // whether they were made before the edit or are made only after it.
    void marksFollowEdits_data() {
        QTest::addColumn<QByteArray>("before");
        // The edit is a verb and one argument, split on the blank below; the argument is a user
        // name for add and a line index for set and remove.
        QTest::addColumn<QByteArray>("edit"); // "add <user>", "set <line>", "remove <line>"
        const QByteArray longLine = QByteArray(9000, 'x') + "\n";
        // The added line lies after the over-long line, so it must be marked as read differently.
        QTest::newRow("add after an over-long line") << longLine + "a:x\n" << QByteArray("add b");
        // The colon-less b line already takes the name, so the added b line must be a duplicate.
        QTest::newRow("add a name a line without colon has")
            << QByteArray("b\na:x\n") << QByteArray("add b");
        QTest::newRow("add a second line of a user") << QByteArray("b:x\n") << QByteArray("add b");
        QTest::newRow("set after an over-long line") << longLine + "a:x\n" << QByteArray("set 1");
        QTest::newRow("set a hidden user") << QByteArray("a\na:x\n") << QByteArray("set 1");
        QTest::newRow("set a duplicate") << QByteArray("a:x\na:y\n") << QByteArray("set 1");
        QTest::newRow("colon-less line after the first")
            << QByteArray("a:x\na\na:y\n") << QByteArray("set 2");
        QTest::newRow("remove the over-long line") << longLine + "a:x\n" << QByteArray("remove 0");
        QTest::newRow("remove the hiding line") << QByteArray("a\na:x\n") << QByteArray("remove 0");
        QTest::newRow("remove a user's first line")
            << QByteArray("a:x\nb:y\na:z\n") << QByteArray("remove 0");
        QTest::newRow("remove a duplicate")
            << QByteArray("a:x\na:y\na:z\n") << QByteArray("remove 1");
        // The last line has no end; adding must first give it one, or the new line would glue onto
        // it.
        QTest::newRow("add after an unended line") << QByteArray("b\na:x") << QByteArray("add b");
    }
    void marksFollowEdits() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, edit);
        const QList<QByteArray> words = edit.split(' ');
        // Each edit runs twice: once on a file whose marks were never asked for, and once on a
        // file whose marks were already made.
        for (const bool markedFirst : {false, true}) {
            PasswordFile file = PasswordFile::fromBytes(before);
            if (markedFirst)
                file.lines();
            if (words[0] == "add")
                QVERIFY(file.addUser(words[1], kNew));
            else if (words[0] == "set")
                QVERIFY(file.setHash(words[1].toInt(), kNew));
            else
                file.removeLine(words[1].toInt());
            verifyReadsBackAsItself(file);
        }
    }

    void counts() {
        const PasswordFile file = PasswordFile::fromBytes(
            "# c\n\na:x\nb:y\na:z\nnocolon\nu:r:0123456789abcdef0123456789abcdef");
        // Worked through: a, b and the second a make 3 user lines; the comment, the blank line,
        // nocolon and the digest line make 4 others.
        QCOMPARE(file.userCount(), 3);
        QCOMPARE(file.otherLineCount(), 4);
        // The comment at 0 and the blank line at 1 put b at index 3.
        QCOMPARE(file.findUser("b"), 3);
        // Neither the colon-less line nor the digest line can be found by name.
        QCOMPARE(file.findUser("nocolon"), -1);
        QCOMPARE(file.findUser("u"), -1);
    }

    // ---- edits -----------------------------------------------------------

    void addUser_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray d = "dave:" + kNew;
        // With no line to copy from, the added line ends with LF.
        QTest::newRow("empty file") << QByteArray() << d + "\n";
        QTest::newRow("LF") << QByteArray("a:x\n") << "a:x\n" + d + "\n";
        QTest::newRow("CRLF") << QByteArray("a:x\r\n") << "a:x\r\n" + d + "\r\n";
        // An unended last line gets the file's line end before the new line follows, so the two
        // never glue.
        QTest::newRow("no line end") << QByteArray("a:x") << "a:x\n" + d + "\n";
        QTest::newRow("CRLF, last without")
            << QByteArray("a:x\r\nb:y") << "a:x\r\nb:y\r\n" + d + "\r\n";
        QTest::newRow("comment last, without")
            << QByteArray("a:x\n# end") << "a:x\n# end\n" + d + "\n";
        QTest::newRow("blank last, without") << QByteArray("a:x\n  ") << "a:x\n  \n" + d + "\n";
        // The lone LF appended after the kept CR turns it into a CR LF end, so the old line must
        // then read as a:x with CR LF, which the final check confirms; the new line takes the LF.
        QTest::newRow("CR at the end, no LF") << QByteArray("a:x\r") << "a:x\r\n" + d + "\n";
        // The added line takes the first line's end, LF here, not the last line's CR LF.
        QTest::newRow("mixed: the first line's end")
            << QByteArray("a:x\nb:y\r\n") << "a:x\nb:y\r\n" + d + "\n";
        QTest::newRow("after a duplicate") << QByteArray("dave:x\n") << "dave:x\n" + d + "\n";
    }
    void addUser() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        PasswordFile file = PasswordFile::fromBytes(before);
        QVERIFY(file.addUser("dave", kNew));
        QVERIFY(file.isModified());
        QCOMPARE(file.toBytes(), after);
        const PasswordFileLine& added = file.lines().last();
        QCOMPARE(added.kind, Kind::User);
        QCOMPARE(added.hash(), kNew);
        // Only the last row starts with a dave line, so only there is the added line a duplicate.
        QCOMPARE(added.duplicate, before.startsWith("dave:"));
        verifyReadsBackAsItself(file);
    }

    void setHash_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("after");
        // Setting a hash rewrites only that line's text and keeps its own line end.
        QTest::newRow("CRLF kept")
            << QByteArray("a:x\r\nb:y\r\n") << 0 << "a:" + kNew + "\r\nb:y\r\n";
        QTest::newRow("LF kept") << QByteArray("a:x\r\nb:y\n") << 1 << "a:x\r\nb:" + kNew + "\n";
        QTest::newRow("last line stays without") << QByteArray("a:x\nb:y") << 1 << "a:x\nb:" + kNew;
        // A line read differently is written back in the plain form: the leading blank, the
        // further field and the trailing blank all go, so it is then read the same by all.
        QTest::newRow("odd line written the plain way")
            << QByteArray("#c\n a:x :f \n") << 1 << "#c\na:" + kNew + "\n";
        QTest::newRow("duplicate") << QByteArray("a:x\na:y\n") << 1 << "a:x\na:" + kNew + "\n";
        // The user's bytes are kept as they are, without decoding.
        QTest::newRow("non-UTF-8 user")
            << QByteArray("\xe9t\xe9:x\r\n") << 0 << "\xe9t\xe9:" + kNew + "\r\n";
    }
    void setHash() {
        QFETCH(QByteArray, before);
        QFETCH(int, index);
        QFETCH(QByteArray, after);
        PasswordFile file = PasswordFile::fromBytes(before);
        QVERIFY(file.setHash(index, kNew));
        QVERIFY(file.isModified());
        QCOMPARE(file.toBytes(), after);
        QCOMPARE(file.lines()[index].hash(), kNew);
        QVERIFY(!file.lines()[index].readDifferently);
        verifyReadsBackAsItself(file);
    }

    void removeLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("first") << QByteArray("a:x\r\nb:y\r\n") << 0 << QByteArray("b:y\r\n");
        // Removing an unended last line leaves the line before with its own line end.
        QTest::newRow("last without line end")
            << QByteArray("a:x\nb:y") << 1 << QByteArray("a:x\n");
        QTest::newRow("middle") << QByteArray("a:x\n#c\nb:y") << 1 << QByteArray("a:x\nb:y");
        // Removing the only line leaves no bytes at all.
        QTest::newRow("only line") << QByteArray("a:x") << 0 << QByteArray();
    }
    void removeLine() {
        QFETCH(QByteArray, before);
        QFETCH(int, index);
        QFETCH(QByteArray, after);
        PasswordFile file = PasswordFile::fromBytes(before);
        file.removeLine(index);
        QVERIFY(file.isModified());
        QCOMPARE(file.toBytes(), after);
        verifyReadsBackAsItself(file);
    }

    // What would not read back as the same user and hash changes nothing.
    void editsRefuseWhatWouldNotReadBack_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("line break in the hash") << QByteArray("dave") << QByteArray("x\ny:z");
        QTest::newRow("CR in the hash") << QByteArray("dave") << QByteArray("x\r");
        QTest::newRow("colon in the hash") << QByteArray("dave") << QByteArray("x:y");
        QTest::newRow("blank after the hash") << QByteArray("dave") << QByteArray("x ");
        QTest::newRow("control byte in the hash") << QByteArray("dave") << QByteArray("x\x01");
        // An 8200-byte hash makes the line longer than the 8190 bytes Apache reads.
        QTest::newRow("line too long for Apache") << QByteArray("dave") << QByteArray(8200, 'x');
        QTest::newRow("colon in the user") << QByteArray("da:ve") << QByteArray("x");
        // An empty name or one starting with a hash sign would be read as Other or as a comment,
        // not as this user.
        QTest::newRow("empty user") << QByteArray() << QByteArray("x");
        QTest::newRow("comment user") << QByteArray("#dave") << QByteArray("x");
        QTest::newRow("line break in the user") << QByteArray("da\nve") << QByteArray("x");
    }
    void editsRefuseWhatWouldNotReadBack() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, hash);
        const QByteArray before = "a:x\r\nb:y";
        PasswordFile file = PasswordFile::fromBytes(before);
        QVERIFY(!file.addUser(user, hash));
        if (CheckUserName(user) == UserNameProblem::None)
            QVERIFY(!file.setHash(0, hash));
        // A refused edit leaves both the bytes and the modified flag as they were.
        QCOMPARE(file.toBytes(), before);
        QVERIFY(!file.isModified());
    }

    // A line is a view into its file's bytes: a copy of the file keeps the
    // bytes its lines point to, read or written anew, whatever becomes of the
    // file it was copied from, and bytes the caller only lent are copied.
    void linesStayValidWithTheirFile() {
        PasswordFile copy;
        QByteArray lent = "alice:" + kBcrypt + "\nbob:" + kBcrypt + "\n";
        {
            // fromRawData wraps lent's buffer without copying it, so the file has only borrowed
            // bytes.
            PasswordFile original =
                PasswordFile::fromBytes(QByteArray::fromRawData(lent.constData(), lent.size()));
            // Overwriting lent in place shows whether fromBytes copied the borrowed bytes;
            // otherwise the lines would read x's.
            lent.fill('x');
            // The copy is taken after one edit and before two more, so it must hold both original
            // and rewritten lines, while the original is changed further and then destroyed at the
            // end of the block.
            QVERIFY(original.setHash(1, kNew));
            copy = original;
            QVERIFY(original.setHash(0, kNew));
            QVERIFY(original.addUser("carol", kNew));
        }
        QCOMPARE(copy.lines().size(), 2);
        // user() and hash() are views, so reading them here only works if the copy still owns the
        // bytes they point into.
        QCOMPARE(copy.lines()[0].user().toByteArray(), QByteArray("alice"));
        QCOMPARE(copy.lines()[0].hash().toByteArray(), kBcrypt);
        QCOMPARE(copy.lines()[1].hash().toByteArray(), kNew);
        QCOMPARE(copy.toBytes(), "alice:" + kBcrypt + "\nbob:" + kNew + "\n");
    }

    void setHashOnlyOnUsers() {
        PasswordFile file = PasswordFile::fromBytes("#c\nnocolon\n\na:x\n");
        // Indices 0 to 2 are the comment, the colon-less line and the blank line, and -1 and 4 lie
        // outside the four lines; only index 3, a user, is left out.
        for (int index : {-1, 0, 1, 2, 4})
            QVERIFY(!file.setHash(index, kNew));
        // Removing out of range does nothing and leaves the file unmodified.
        file.removeLine(-1);
        file.removeLine(4);
        QVERIFY(!file.isModified());
        QCOMPARE(file.toBytes(), QByteArray("#c\nnocolon\n\na:x\n"));
    }

    // ---- user names ------------------------------------------------------

    void userNames_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<UserNameProblem>("problem");
        QTest::newRow("plain") << QByteArray("alice") << UserNameProblem::None;
        QTest::newRow("UTF-8") << QByteArray("jörg") << UserNameProblem::None;
        QTest::newRow("blank inside") << QByteArray("mary ann") << UserNameProblem::None;
        // A blank at the end of a name is accepted, but one at the start is not, as leading white
        // space is read differently.
        QTest::newRow("blank at the end") << QByteArray("ann ") << UserNameProblem::None;
        // A hash sign inside a name is accepted; only at the start would it make the line a
        // comment.
        QTest::newRow("hash sign inside") << QByteArray("a#b") << UserNameProblem::None;
        // The limit falls between 255 bytes, accepted, and 256, refused.
        QTest::newRow("255 bytes") << QByteArray(255, 'u') << UserNameProblem::None;
        QTest::newRow("empty") << QByteArray() << UserNameProblem::Empty;
        QTest::newRow("colon") << QByteArray("a:b") << UserNameProblem::Colon;
        QTest::newRow("LF") << QByteArray("a\nb") << UserNameProblem::ControlCharacter;
        QTest::newRow("CR") << QByteArray("ab\r") << UserNameProblem::ControlCharacter;
        // Tab and DEL count as control characters as well.
        QTest::newRow("tab") << QByteArray("a\tb") << UserNameProblem::ControlCharacter;
        QTest::newRow("DEL") << QByteArray("a\x7f") << UserNameProblem::ControlCharacter;
        // The length argument is needed to keep the NUL; built from the literal alone the array
        // would end before it.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << UserNameProblem::ControlCharacter;
        QTest::newRow("256 bytes") << QByteArray(256, 'u') << UserNameProblem::TooLong;
        QTest::newRow("blank first") << QByteArray(" ann") << UserNameProblem::BadStart;
        QTest::newRow("hash sign first") << QByteArray("#ann") << UserNameProblem::BadStart;
    }
    void userNames() {
        QFETCH(QByteArray, user);
        QFETCH(UserNameProblem, problem);
        QCOMPARE(CheckUserName(user), problem);
        // A name that passes reads back from a file as itself.
        if (problem == UserNameProblem::None) {
            // A name that passes is added to an empty file, so after reading back it must be found
            // at index 0 and read the same by all.
            PasswordFile file;
            QVERIFY(file.addUser(user, kNew));
            const PasswordFile reread = PasswordFile::fromBytes(file.toBytes());
            QCOMPARE(reread.findUser(user), 0);
            QVERIFY(!reread.lines()[0].readDifferently);
        }
    }
};

// QTEST_GUILESS_MAIN runs the test slots under a QCoreApplication, and the moc include supplies
// the meta-object code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(PasswordFileTest)
#include "test_passwordfile.moc"
