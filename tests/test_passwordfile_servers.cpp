// Which lines the servers read differently, asked of the servers themselves:
// Apache httpd, nginx and lighttpd run on loopback with one password file,
// and for each form of a user's line the model marks it as read differently
// exactly when the three do not all give the same answer to the same login
// (htpasswd -vb joins them for files of one line; it refuses a whole file
// with a line without ':').

#include "core/passwordfile.h"
#include "support/loopbackserver.h"
#include "support/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard output is returned even when the program failed; *status gets -1 when it did not finish
// within 60 seconds or did not exit normally, and may be left out.
QByteArray outputOf(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool done =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (status)
        *status = done ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

// %1 is the test folder, %2 the loopback port, %3 a User and Group line used only when running as
// root, and %4 the password file that protects the www folder with Basic authentication for any
// valid user.
QByteArray apacheConfig(const QString& folder, int port, const QString& userFile) {
    return QStringLiteral("ServerRoot /usr/lib/apache2\n"
                          "LoadModule mpm_prefork_module modules/mod_mpm_prefork.so\n"
                          "LoadModule authn_core_module modules/mod_authn_core.so\n"
                          "LoadModule authn_file_module modules/mod_authn_file.so\n"
                          "LoadModule auth_basic_module modules/mod_auth_basic.so\n"
                          "LoadModule authz_core_module modules/mod_authz_core.so\n"
                          "LoadModule authz_user_module modules/mod_authz_user.so\n"
                          "Listen 127.0.0.1:%2\nServerName localhost\n%3"
                          "PidFile %1/apache.pid\nDefaultRuntimeDir %1\n"
                          "ErrorLog %1/apache-error.log\nDocumentRoot %1/www\n"
                          "StartServers 1\n"
                          "<Directory %1/www>\n AuthType Basic\n AuthName x\n"
                          " AuthUserFile %4\n Require valid-user\n</Directory>\n")
        .arg(folder)
        .arg(port)
        .arg(geteuid() == 0 ? "User nobody\nGroup nogroup\n" : "")
        .arg(userFile)
        .toUtf8();
}

// lighttpd with its htpasswd backend on the same password file, requiring Basic authentication on
// every path; it drops to nobody/nogroup only when running as root.
QByteArray lighttpdConfig(const QString& folder, int port, const QString& userFile) {
    return QStringLiteral("server.modules = (\"mod_auth\", \"mod_authn_file\")\n"
                          "server.document-root = \"%1/www\"\nserver.port = %2\n"
                          "server.bind = \"127.0.0.1\"\n%3"
                          "auth.backend = \"htpasswd\"\n"
                          "auth.backend.htpasswd.userfile = \"%4\"\n"
                          "auth.require = ( \"/\" => ( \"method\" => \"basic\", "
                          "\"realm\" => \"x\", \"require\" => \"valid-user\" ) )\n")
        .arg(folder)
        .arg(port)
        .arg(geteuid() == 0 ? "server.username = \"nobody\"\nserver.groupname = \"nogroup\"\n" : "")
        .arg(userFile)
        .toUtf8();
}

} // namespace

// Starts the three servers once, all configured with the same password file. Each data row
// rewrites that file and asks every server to log in with "secret".
class PasswordFileServersTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;
    QByteArray hash; // bcrypt of "secret"
    LoopbackServer apache, nginx, lighttpd;

    // Let in: anything but "refused" (the missing page or the refused
    // folder listing come after the login).
    static bool letsIn(const LoopbackServer& server, const QByteArray& user) {
        // Any status but 401 counts as let in; for example 404 for the missing page means the
        // login itself was accepted.
        return server.status(user, "secret") != "401";
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Servers that drop to nobody must be able to reach the folder, and the file gets 0644 for
        // the same reason.
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        file = dir.filePath("htpasswd");
        writeFile(file, "");
        QCOMPARE(chmod(QFile::encodeName(file).constData(), 0644), 0);
        QVERIFY(QDir(dir.path()).mkdir("www"));
        // Dropping the first two bytes removes "u:" from htpasswd's output, and the "$2y$" prefix
        // check confirms a bcrypt hash was made.
        hash = outputOf("htpasswd", {"-nbB", "u", "secret"}).trimmed().mid(2);
        QVERIFY(hash.startsWith("$2y$"));
        const QString d = dir.path();
        const QString conf = dir.filePath("apache.conf");
        QVERIFY2(apache.start("/usr/sbin/apache2", {"-f", conf, "-DFOREGROUND"}, conf,
                              [&](int port) { return apacheConfig(d, port, file); }),
                 apache.errors().constData());
        QVERIFY2(nginx.start("nginx", NginxArguments(d, dir.filePath("nginx.conf")),
                             dir.filePath("nginx.conf"),
                             [&](int port) { return NginxConfig(d, port, file); }),
                 nginx.errors().constData());
        QVERIFY2(lighttpd.start("/usr/sbin/lighttpd", {"-D", "-f", dir.filePath("lighttpd.conf")},
                                dir.filePath("lighttpd.conf"),
                                [&](int port) { return lighttpdConfig(d, port, file); }),
                 lighttpd.errors().constData());
    }

    // Each server started in initTestCase is stopped once all rows have run.
    void cleanupTestCase() {
        for (LoopbackServer* server : {&apache, &nginx, &lighttpd})
            server->stop();
    }

    // H stands for the hash of "secret"; the last line is the one looked at.
    void linesReadDifferently_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("user");
        QTest::newRow("user:hash") << QByteArray("alice:H\n") << QByteArray("alice");
        QTest::newRow("CRLF") << QByteArray("alice:H\r\n") << QByteArray("alice");
        QTest::newRow("no line end") << QByteArray("alice:H") << QByteArray("alice");
        QTest::newRow("CR, no LF") << QByteArray("alice:H\r") << QByteArray("alice");
        QTest::newRow("blank before the user") << QByteArray(" alice:H\n") << QByteArray("alice");
        QTest::newRow("tab before the user") << QByteArray("\talice:H\n") << QByteArray("alice");
        QTest::newRow("blank after the hash") << QByteArray("alice:H \n") << QByteArray("alice");
        QTest::newRow("tab after the hash") << QByteArray("alice:H\t\r\n") << QByteArray("alice");
        QTest::newRow("VT after the hash") << QByteArray("alice:H\v\n") << QByteArray("alice");
        QTest::newRow("blank CR, no LF") << QByteArray("alice:H \r") << QByteArray("alice");
        QTest::newRow("CR CR LF") << QByteArray("alice:H\r\r\n") << QByteArray("alice");
        QTest::newRow("CR inside") << QByteArray("alice:H\rx\n") << QByteArray("alice");
        QTest::newRow("further field") << QByteArray("alice:H:comment\n") << QByteArray("alice");
        QTest::newRow("empty further field") << QByteArray("alice:H:\n") << QByteArray("alice");
        QTest::newRow("blank before the hash") << QByteArray("alice: H\n") << QByteArray("alice");
        // The expected user name keeps the blank, so the model must take the name up to the colon
        // with the blank included.
        QTest::newRow("blank after the user") << QByteArray("alice :H\n") << QByteArray("alice ");
        QTest::newRow("comments and blanks before")
            << QByteArray("# users\n\n  # more\nalice:H\n") << QByteArray("alice");
        QTest::newRow("digest line before")
            << QByteArray("bob:realm:0123456789abcdef0123456789abcdef\nalice:H\n")
            << QByteArray("alice");
        // An 8200-byte line without a colon comes before the user line.
        QTest::newRow("over-long line before") << QByteArray(8200, 'x') + "\nalice:H\n"
                                               << QByteArray("alice");
        QTest::newRow("line of the name without colon before")
            << QByteArray("alice\nalice:H\n") << QByteArray("alice");
        QTest::newRow("line of another name without colon before")
            << QByteArray("bob\nalice:H\n") << QByteArray("alice");
    }
    void linesReadDifferently() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, user);
        // Every H in the row becomes the bcrypt hash of "secret".
        content.replace("H", hash); // no other H in the rows
        writeFile(file, content);
        const PasswordFile model = PasswordFile::fromBytes(content);
        const PasswordFileLine& line = model.lines().last();
        QCOMPARE(line.kind, PasswordFileLine::Kind::User);
        // The last line must parse as a user line with the row's name, so the answer compared
        // below is about that line.
        QCOMPARE(line.user(), user);

        QList<bool> answers = {letsIn(apache, user), letsIn(nginx, user), letsIn(lighttpd, user)};
        // htpasswd's answer is only added for one-line files.
        if (model.lines().size() == 1) {
            int status = -1;
            outputOf("htpasswd", {"-vb", file, QString::fromUtf8(user), "secret"}, &status);
            answers << (status == 0);
        }
        QString said;
        for (const bool in : answers)
            said += in ? QStringLiteral(" yes") : QStringLiteral(" no");
        // All agree when every answer equals the first; for example yes, no, yes gives a count of
        // 2 out of 3, so that line must be marked readDifferently.
        const bool allAgree = answers.count(answers.first()) == answers.size();
        QVERIFY2(line.readDifferently == !allAgree,
                 qPrintable(QStringLiteral("Apache, nginx, lighttpd (htpasswd) let in:") + said));
    }
};

QTEST_GUILESS_MAIN(PasswordFileServersTest)
#include "test_passwordfile_servers.moc"
