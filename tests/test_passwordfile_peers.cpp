// Password files edited here, read back by the programs that serve them:
// for a table of edits (new hashes of every method from the program's own
// hash services) on files of every shape (LF, CR LF, comments, duplicates, an
// unended last line, a mixed file htpasswd made itself), every touched user
// verifies with htpasswd -vb, every untouched line is byte for byte as it
// was, and the file keeps root:www-data 0640. A real nginx on loopback then
// lets the users of a saved file in, its workers running as www-data (when
// the test runs as root, as CI does).

#include "core/hashservices.h"
#include "core/passwordfile.h"
#include "support/loopbackserver.h"
#include "support/testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using Error = PasswordFile::Error;

namespace {

struct Run {
    int status = -1;
    QByteArray output;
};

// Waits up to 60 seconds, and returns a default Run (status -1, empty output) for a program that
// does not finish in time, crashes or cannot start, so a caller checking for status 0 fails
// instead of reading a stale code. Only standard output is kept.
Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// A hash made by htpasswd itself with one of its method flags (B, m, s, d, 5, 2).
QByteArray peerHash(const QString& method, const QByteArray& password) {
    // htpasswd -nb with a method flag prints one line "u:<hash>" for a placeholder user, for
    // example -nbB for bcrypt; the hash is the text after the two bytes "u:".
    const Run made =
        run(QStringLiteral("htpasswd"),
            {QStringLiteral("-nb") + method, QStringLiteral("u"), QString::fromUtf8(password)});
    const QByteArray line = made.output.trimmed();
    // Any failure gives an empty hash, so a fixture built from it gets "user:" straight before its
    // line end, and the check at the end of initTestCase catches that.
    return made.status == 0 && line.startsWith("u:") ? line.mid(2) : QByteArray();
}

// Returns htpasswd's exit code, or -1 when it did not finish normally; the tests expect 0 for a
// match, 3 for a wrong password and 6 for an unknown user.
int htpasswdVerify(const QString& file, const QByteArray& user, const QByteArray& password) {
    return run(QStringLiteral("htpasswd"),
               {QStringLiteral("-vb"), file, QString::fromUtf8(user), QString::fromUtf8(password)})
        .status;
}

// Each fixture user's password is derived from its name, so untouched users can be checked later
// without a table; for example "bob" gives "Pass bob ä1", whose non-ASCII character is passed on
// as UTF-8.
QByteArray passwordOf(const QByteArray& user) {
    return "Pass " + user + " ä1";
}

// Falls back to gid 33 when the group database has no www-data entry.
gid_t webGroup() {
    const group* entry = getgrnam("www-data");
    return entry ? entry->gr_gid : 33;
}

// Zero-initialised because stat's result is not checked: a failed stat leaves zeros rather than
// garbage.
struct stat statusOf(const QString& path) {
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The bytes of every line but `skip` (-1: none), each with its line end.
QByteArray linesExcept(const PasswordFile& file, qsizetype skip) {
    // Each line's text and its line end are followed by '|', so a line end that moves from one
    // line to the next still shows up as a difference when two files are compared without the
    // touched line.
    QByteArray bytes;
    for (qsizetype i = 0; i < file.lines().size(); ++i)
        if (i != skip)
            bytes += file.lines()[i].text().toByteArray() +
                     file.lines()[i].lineEnd().toByteArray() + '|';
    return bytes;
}

enum class Edit { Add, Change, Remove };

} // namespace

// Registering Edit as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Edit)

class PasswordFilePeersTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Maps a fixture name to the file's bytes. They are built once in initTestCase and written to
    // disk again for each data row, so every row starts from the same bytes.
    QMap<QString, QByteArray> fixtures;
    // exports is filled by library.bind in initTestCase; ourHash relies on that binding.
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    HashExports exports;
    // As root the file is the web server's: root:www-data 0640.
    uid_t owner = geteuid();
    gid_t ownerGroup = geteuid() == 0 ? webGroup() : getegid();

    // As root the file gets mode 0640 so that nginx's www-data workers read it through the group,
    // otherwise 0644; editsVerifyWithHtpasswd compares owner, group and mode after save with what
    // this sets.
    void writeServerFile(const QString& file, const QByteArray& content) {
        writeFile(file, content);
        QCOMPARE(chown(QFile::encodeName(file).constData(), owner, ownerGroup), 0);
        QCOMPARE(chmod(QFile::encodeName(file).constData(), geteuid() == 0 ? 0640 : 0644), 0);
    }

    // An empty end makes an unended line; for example userLine("carol", "m", "") ends the
    // "unended" fixture without a line end.
    QByteArray userLine(const QByteArray& user, const QString& method, const char* end) {
        return user + ':' + peerHash(method, passwordOf(user)) + end;
    }

    // A hash made by the program's own hash services, at the method's default work factor.
    QByteArray ourHash(int method, const QByteArray& password) {
        // The method indexes kHashForms, so it must be a made method; the work factor is that
        // form's default.
        const HashOutcome made =
            MakeHash(exports, password, method, kHashForms[size_t(method)].workFactor.byDefault);
        return made.kind == HashOutcome::Kind::Ok ? made.hash : QByteArray();
    }

private slots:
    void initTestCase() {
        // The directory is opened to 0755 so servers running as other users, such as nginx's
        // www-data workers, can reach files in it.
        QVERIFY(dir.isValid());
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // A bcrypt hash of a different password, used for the commented-out and the duplicate
        // alice lines, so neither of them verifies with alice's password.
        const QByteArray other = peerHash("B", "something else");
        fixtures["LF"] = "# web users\n" + userLine("alice", "B", "\n") +
                         userLine("bob", "m", "\n") + "\n" + userLine("carol", "s", "\n");
        fixtures["CRLF"] = "# web users\r\n" + userLine("alice", "B", "\r\n") +
                           userLine("bob", "m", "\r\n") + "\r\n" + userLine("carol", "5", "\r\n");
        fixtures["unended"] =
            userLine("alice", "B", "\n") + userLine("bob", "2", "\n") + userLine("carol", "m", "");
        // Holds a commented-out user line, an indented comment and a three-field digest line
        // between the real users.
        fixtures["comments"] = "# users of the shop\n#alice:" + other + "\n  # indented\n" +
                               userLine("alice", "B", "\n") +
                               "frank:realm:0123456789abcdef0123456789abcdef\n" +
                               userLine("bob", "d", "\n");
        // htpasswd -v refuses a user with two lines: alice verifies only once
        // the second is gone.
        fixtures["duplicates"] =
            userLine("alice", "B", "\n") + userLine("bob", "m", "\n") + "alice:" + other + "\n";
        // A file htpasswd made and edited itself, one user per method.
        const QString made = dir.filePath("made");
        const QStringList methods = {"B", "m", "s", "d", "5", "2"};
        for (int i = 0; i < methods.size(); ++i) {
            const QByteArray user = "user" + QByteArray::number(i);
            // The first call (-c) creates the file and the others append to it; user i is hashed
            // with methods[i], so user3 gets the d method.
            QCOMPARE(run("htpasswd", {(i == 0 ? "-cb" : "-b") + methods[i], made, user,
                                      QString::fromUtf8(passwordOf(user))})
                         .status,
                     0);
        }
        // The file is read into the fixture and then removed, so each row writes the fixture
        // itself.
        fixtures["made by htpasswd"] = readFile(made);
        QFile::remove(made);
        for (const QByteArray& fixture : std::as_const(fixtures))
            QVERIFY(!fixture.contains(":\n") && !fixture.isEmpty()); // every hash was made
    }

    void editsVerifyWithHtpasswd_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("method"); // PwforgeMethod
        // For each made method, three rows: add to an LF file, change a CRLF line, and change a
        // line htpasswd made. The fixed rows after the loop cover removals and the other file
        // shapes; removals carry method -1 because they make no hash.
        for (size_t method = 0; method < kMadeMethodCount; ++method) {
            // The form's name is copied with an explicit size so constData gives a terminated
            // string for the %s.
            const QByteArray name(kHashForms[method].name.data(),
                                  qsizetype(kHashForms[method].name.size()));
            QTest::addRow("LF, add with %s", name.constData())
                << "LF" << Edit::Add << QByteArray("dave") << int(method);
            QTest::addRow("CRLF, change with %s", name.constData())
                << "CRLF" << Edit::Change << QByteArray("bob") << int(method);
            QTest::addRow("made by htpasswd, change with %s", name.constData())
                << "made by htpasswd" << Edit::Change << QByteArray("user3") << int(method);
        }
        QTest::newRow("CRLF, add")
            << "CRLF" << Edit::Add << QByteArray("dave") << int(PWFORGE_BCRYPT);
        QTest::newRow("LF, change")
            << "LF" << Edit::Change << QByteArray("carol") << int(PWFORGE_SHA256);
        QTest::newRow("LF, remove") << "LF" << Edit::Remove << QByteArray("bob") << -1;
        QTest::newRow("CRLF, remove") << "CRLF" << Edit::Remove << QByteArray("alice") << -1;
        QTest::newRow("unended, add")
            << "unended" << Edit::Add << QByteArray("dave") << int(PWFORGE_BCRYPT);
        QTest::newRow("unended, change the last")
            << "unended" << Edit::Change << QByteArray("carol") << int(PWFORGE_SHA512);
        QTest::newRow("unended, remove the last")
            << "unended" << Edit::Remove << QByteArray("carol") << -1;
        QTest::newRow("comments, change")
            << "comments" << Edit::Change << QByteArray("alice") << int(PWFORGE_APR1);
        QTest::newRow("comments, add")
            << "comments" << Edit::Add << QByteArray("dave") << int(PWFORGE_YESCRYPT);
        QTest::newRow("duplicates, change the other")
            << "duplicates" << Edit::Change << QByteArray("bob") << int(PWFORGE_BCRYPT);
        // The "#2" suffix asks for the second alice line to be removed; the test strips it before
        // looking the user up.
        QTest::newRow("duplicates, remove the second")
            << "duplicates" << Edit::Remove << QByteArray("alice#2") << -1;
        QTest::newRow("made by htpasswd, add")
            << "made by htpasswd" << Edit::Add << QByteArray("dave") << int(PWFORGE_SHA512);
        QTest::newRow("made by htpasswd, remove")
            << "made by htpasswd" << Edit::Remove << QByteArray("user1") << -1;
    }
    void editsVerifyWithHtpasswd() {
        QFETCH(QString, fixture);
        QFETCH(Edit, edit);
        QFETCH(QByteArray, user);
        QFETCH(int, method);
        const QString file = dir.filePath("htpasswd");
        const QByteArray before = fixtures.value(fixture);
        writeServerFile(file, before);
        // The status is taken before editing so owner, group and mode can be compared after save.
        const struct stat old = statusOf(file);

        PasswordFile edited;
        QCOMPARE(PasswordFile::read(file, &edited), Error::None);
        // A copy of the file as read, before any edit, against which the untouched lines are
        // compared.
        const PasswordFile original = edited;
        const QByteArray password = "New " + user + " pässword";
        qsizetype touched = -1;
        if (edit == Edit::Add) {
            QVERIFY(edited.addUser(user, ourHash(method, password)));
            // The added user is taken to be the last line of the file.
            touched = edited.lines().size() - 1;
        } else if (edit == Edit::Change) {
            touched = edited.findUser(user);
            QVERIFY(edited.setHash(int(touched), ourHash(method, password)));
        } else {
            const bool second = user.endsWith("#2");
            user.chop(second ? 2 : 0);
            // For "#2", the search for a further line of the same user starts just after the line
            // findUser gives, so the second alice line is removed and the first stays.
            touched = edited.findUser(user);
            if (second)
                touched = std::distance(
                    edited.lines().begin(),
                    std::find_if(edited.lines().begin() + touched + 1, edited.lines().end(),
                                 [&](const auto& line) { return line.user() == user; }));
            edited.removeLine(int(touched));
        }
        QCOMPARE(edited.save(file), Error::None);

        const struct stat status = statusOf(file);
        QCOMPARE(status.st_uid, old.st_uid);
        QCOMPARE(status.st_gid, old.st_gid);
        // The mask keeps the permission bits and drops the file-type bits of st_mode.
        QCOMPARE(status.st_mode & 07777, old.st_mode & 07777);

        // Every untouched line is byte for byte as it was (an unended last
        // line, when a user is added after it, gains its line end).
        const PasswordFile after = PasswordFile::fromBytes(readFile(file));
        if (edit == Edit::Add) {
            const QByteArray lineEnd = after.lines()[touched].lineEnd().toByteArray();
            // When the fixture had no final line end, the saved file must begin with it plus the
            // line end the new line got; for example "…carol:<hash>" becomes "…carol:<hash>\n"
            // followed by dave's line.
            QVERIFY(readFile(file).startsWith(before.endsWith('\n') ? before : before + lineEnd));
            // Without the new line, the saved file is as long as the original, plus that one added
            // line end when the original was unended.
            QCOMPARE(linesExcept(after, touched).size(),
                     linesExcept(original, -1).size() +
                         (before.endsWith('\n') ? 0 : lineEnd.size()));
        } else if (edit == Edit::Change) {
            // A change leaves every other line as it was, and the changed line keeps its own line
            // end, such as bob's \r\n in the CRLF file.
            QCOMPARE(linesExcept(after, touched), linesExcept(original, touched));
            QCOMPARE(after.lines()[touched].lineEnd(), original.lines()[touched].lineEnd());
        } else {
            // A removal leaves exactly the original lines without the removed one, in the same
            // order.
            QCOMPARE(linesExcept(after, -1), linesExcept(original, touched));
        }

        // The touched user verifies with htpasswd, or is gone.
        if (edit == Edit::Remove) {
            // After removing the second alice, alice still has one line, so the "no such user"
            // check only runs when no line for the user is left.
            if (after.findUser(user) < 0)
                QCOMPARE(htpasswdVerify(file, user, password), 6); // no such user
        } else {
            QCOMPARE(htpasswdVerify(file, user, password), 0);
            // One byte more than the new password must not verify; 3 is htpasswd's exit code for a
            // wrong password.
            QCOMPARE(htpasswdVerify(file, user, "x" + password), 3); // DES reads 8 bytes
        }
        // Every other user with one line still verifies with its password.
        for (const PasswordFileLine& line : after.lines()) {
            if (line.kind != PasswordFileLine::Kind::User || line.user() == user)
                continue;
            // Users with more than one line are skipped, because htpasswd -v refuses them.
            const bool single =
                std::count_if(after.lines().begin(), after.lines().end(),
                              [&](const auto& other) { return other.user() == line.user(); }) == 1;
            const QByteArray name = line.user().toByteArray();
            if (single)
                QVERIFY2(htpasswdVerify(file, name, passwordOf(name)) == 0, name.constData());
        }
    }

    // A saved file of root:www-data 0640, read by nginx's workers as www-data.
    void nginxLogsInWithTheSavedFile() {
        const QString file = dir.filePath("htpasswd");
        writeServerFile(file, fixtures.value("CRLF"));
        PasswordFile edited;
        QCOMPARE(PasswordFile::read(file, &edited), Error::None);
        QVERIFY(edited.addUser("dave", ourHash(PWFORGE_BCRYPT, "dave's new one")));
        // Adds a bcrypt user and moves bob to APR1 in the CRLF file, so nginx reads both new
        // hashes next to untouched lines with \r\n ends.
        QVERIFY(edited.setHash(edited.findUser("bob"), ourHash(PWFORGE_APR1, "bob's new one")));
        QCOMPARE(edited.save(file), Error::None);

        QDir(dir.path()).mkpath("www");
        writeFile(dir.filePath("www/index.html"), "welcome\n");
        // The page must be readable by the workers too, or a login that succeeds would still give
        // an error instead of 200.
        QCOMPARE(chmod(QFile::encodeName(dir.filePath("www/index.html")).constData(), 0644), 0);
        LoopbackServer nginx;
        const QString conf = dir.filePath("nginx.conf");
        // start is given a function that writes the config for the port it picks. On failure the
        // message adds nginx's error log to what start reports.
        QVERIFY2(
            nginx.start("nginx", NginxArguments(dir.path(), conf), conf,
                        [&](int port) { return NginxConfig(dir.path(), port, file, "www-data"); }),
            (nginx.errors() + readFile(dir.filePath("nginx-error.log"))).constData());
        // Each row is user, password and expected HTTP status: dave's password with one letter in
        // another case, and bob's old password, must both get 401, while alice and carol,
        // untouched, still log in with their fixture passwords.
        const QList<std::tuple<QByteArray, QByteArray, QByteArray>> logins = {
            {"dave", "dave's new one", "200"},
            {"dave", "dave's new onE", "401"},
            {"bob", "bob's new one", "200"},
            {"bob", passwordOf("bob"), "401"},
            {"alice", passwordOf("alice"), "200"},
            {"carol", passwordOf("carol"), "200"},
            {"carol", "wrong", "401"},
        };
        for (const auto& [user, password, expected] : logins)
            QVERIFY2(nginx.status(user, password) == expected, user + ": " + password);
    }
};

QTEST_GUILESS_MAIN(PasswordFilePeersTest)
#include "test_passwordfile_peers.moc"
