// Logs in to real web servers on loopback with a hash of every method and
// compares what they do with the table core/serversupport.cpp keeps: a server
// the table says reads a method lets the right password in (200) and keeps a
// wrong one out (401); one that cannot read it never lets anybody in. Apache
// httpd, nginx, lighttpd and Caddy run as this test's own processes, with
// configurations and files in a scratch folder.
#include "core/serversupport.h"
#include "hashlib/pwforge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <crypt.h>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Every PwforgeMethod the table has a column for but bigcrypt, which nothing
// here makes.
constexpr int kMethods = PWFORGE_BSDICRYPT + 1;

// Plain ASCII, two non-ASCII scripts and a lone space: servers and the hash
// methods have to agree on the UTF-8 bytes a browser sends.
const QList<QByteArray> kPasswords = {"Server check 1", "pässwörd", "密码", " "};

QByteArray libraryHash(const QByteArray& password, int method) {
    AutoString variable =
        AutoStringAllocBytes(password.constData(), static_cast<std::uint32_t>(password.size()));
    AutoString result = pwforge_hash(&variable, method, 0, nullptr);
    const QByteArray hash(reinterpret_cast<const char*>(result), AutoStringByteLength(result));
    AutoStringFree(result);
    AutoStringFree(variable);
    return hash;
}

// The system crypt's hash with a fresh setting of the form `prefix` names.
QByteArray systemHash(const QByteArray& password, const char* prefix) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(prefix, 0, nullptr, 0, setting, sizeof setting))
        return QByteArray();
    struct crypt_data work;
    std::memset(&work, 0, sizeof work);
    const char* hash = crypt_rn(password.constData(), setting, &work, sizeof work);
    return hash && hash[0] != '*' ? QByteArray(hash) : QByteArray();
}

// The forms the library checks but does not make come from the system crypt,
// {SHA} from its definition.
QByteArray hashFor(const QByteArray& password, int method) {
    switch (method) {
    case PWFORGE_SHA1:
        return "{SHA}" + QCryptographicHash::hash(password, QCryptographicHash::Sha1).toBase64();
    case PWFORGE_MD5CRYPT:
        return systemHash(password, "$1$");
    case PWFORGE_GOST_YESCRYPT:
        return systemHash(password, "$gy$");
    case PWFORGE_SCRYPT:
        return systemHash(password, "$7$");
    case PWFORGE_SHA1CRYPT:
        return systemHash(password, "$sha1$");
    case PWFORGE_SUNMD5:
        return systemHash(password, "$md5");
    case PWFORGE_NTHASH:
        return systemHash(password, "$3$");
    case PWFORGE_BSDICRYPT:
        return systemHash(password, "_");
    default:
        return libraryHash(password, method);
    }
}

QByteArray userFor(int method, int password) {
    return "m" + QByteArray::number(method) + "p" + QByteArray::number(password);
}

int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The status code of a GET of / with Basic credentials (none when `user` is
// empty); 0 when there is no answer.
int statusOf(int port, const QByteArray& user, const QByteArray& password) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (!socket.waitForConnected(2000))
        return 0;
    QByteArray request = "GET /index.html HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    if (!user.isEmpty())
        request += "Authorization: Basic " + (user + ':' + password).toBase64() + "\r\n";
    socket.write(request + "\r\n");
    QByteArray answer;
    while (!answer.contains("\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    const QList<QByteArray> parts = answer.left(answer.indexOf("\r\n")).split(' ');
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// One server process with its own folder: configuration, user file, page, logs.
class ServerRun {
public:
    ServerRun(const QString& program, const QStringList& arguments, const QString& folder,
              int port)
        : port_(port) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Caddy keeps state under the home and data folders: the scratch folder.
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
        process_.setProcessEnvironment(environment);
        process_.start(program, arguments);
        // Up when it asks an anonymous visitor for credentials.
        for (int tries = 0; tries < 100; ++tries) {
            if (process_.state() == QProcess::NotRunning)
                return;
            if (statusOf(port_, QByteArray(), QByteArray()) == 401) {
                up_ = true;
                return;
            }
            QTest::qWait(100);
        }
    }
    ~ServerRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    bool up() const { return up_; }
    int port() const { return port_; }
    QByteArray output() { return process_.readAll(); }

private:
    QProcess process_;
    int port_;
    bool up_ = false;
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Workers of a server started as root run as nobody and read these.
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

class ServerLoginsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        root_ = scratch_.path();
        QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
        QVERIFY(QDir(root_).mkpath(QStringLiteral("www")));
        QVERIFY(writeFile(root_ + QStringLiteral("/www/index.html"), "welcome\n"));
        QFile::setPermissions(root_ + QStringLiteral("/www"),
                              QFile::permissions(root_));
        for (int method = 0; method < kMethods; ++method)
            for (int password = 0; password < kPasswords.size(); ++password) {
                const QByteArray hash = hashFor(kPasswords[password], method);
                QVERIFY2(!hash.isEmpty(), qPrintable(QStringLiteral("no hash of method %1")
                                                         .arg(method)));
                hashes_[{method, password}] = hash;
            }
    }

    // Every method against every server that runs here, with each password.
    void logins_data() {
        QTest::addColumn<int>("server");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("password");
        const WebServer servers[] = {WebServer::ApacheLinux, WebServer::NginxGlibc,
                                     WebServer::Lighttpd, WebServer::Caddy};
        for (WebServer server : servers)
            for (int method = 0; method < kMethods; ++method)
                for (int password = 0; password < kPasswords.size(); ++password)
                    QTest::addRow("%s method %d password %d", qPrintable(WebServerName(server)),
                                  method, password)
                        << int(server) << method << password;
    }

    void logins() {
        QFETCH(int, server);
        QFETCH(int, method);
        QFETCH(int, password);
        const WebServer which = static_cast<WebServer>(server);
        ServerRun* run = serverFor(which, method);
        QVERIFY(run);
        const QByteArray user = userFor(method, password);
        const QByteArray right = kPasswords[password];
        const int rightStatus = run->up() ? statusOf(run->port(), user, right) : 0;
        const int wrongStatus = run->up() ? statusOf(run->port(), user, "x" + right) : 0;
        if (ServerReadsMethod(which, method)) {
            QVERIFY2(run->up(), run->output().constData());
            QCOMPARE(rightStatus, 200);
            QCOMPARE(wrongStatus, 401);
        } else {
            // Not read: the user never gets in, whether the server answers 401
            // or refuses the whole configuration.
            QVERIFY(rightStatus != 200);
            QVERIFY(wrongStatus != 200);
        }
    }

private:
    // One run per server, with every method's users; Caddy gets one run per
    // method, as one line it cannot read makes it refuse all of them.
    ServerRun* serverFor(WebServer server, int method) {
        const int key = server == WebServer::Caddy ? 100 + method : int(server);
        auto found = runs_.find(key);
        if (found != runs_.end())
            return found->second.get();
        const QString folder = root_ + QStringLiteral("/run%1").arg(key);
        if (!QDir().mkpath(folder))
            return nullptr;
        QFile::setPermissions(folder, QFile::permissions(root_));
        std::unique_ptr<ServerRun> run;
        switch (server) {
        case WebServer::ApacheLinux:
            run = startApache(folder);
            break;
        case WebServer::NginxGlibc:
            run = startNginx(folder);
            break;
        case WebServer::Lighttpd:
            run = startLighttpd(folder);
            break;
        case WebServer::Caddy:
            run = startCaddy(folder, method);
            break;
        default:
            return nullptr;
        }
        if (!run)
            return nullptr;
        return (runs_[key] = std::move(run)).get();
    }

    bool writeUserFile(const QString& path) {
        QByteArray lines;
        for (const auto& [key, hash] : hashes_)
            lines += userFor(key.first, key.second) + ':' + hash + '\n';
        return writeFile(path, lines);
    }

    static QString program(const QString& name) {
        QString path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (path.isEmpty())
            qWarning("%s is missing: scripts/install-packages installs it", qPrintable(name));
        return path;
    }

    std::unique_ptr<ServerRun> startApache(const QString& folder) {
        const QString binary = program(QStringLiteral("apache2"));
        const QString users = folder + QStringLiteral("/htpasswd");
        if (binary.isEmpty() || !writeUserFile(users))
            return nullptr;
        const int port = freePort();
        const QString modules = QStringLiteral("/usr/lib/apache2/modules/");
        QString config;
        for (const char* module : {"mpm_event", "authn_core", "authn_file", "auth_basic",
                                   "authz_core", "authz_user"})
            config += QStringLiteral("LoadModule %1_module %2mod_%1.so\n")
                          .arg(QLatin1String(module), modules);
        config += QStringLiteral("ServerRoot \"%1\"\nServerName 127.0.0.1\n"
                                 "Listen 127.0.0.1:%2\nPidFile \"%1/apache.pid\"\n"
                                 "DefaultRuntimeDir \"%1\"\nErrorLog \"%1/error.log\"\n"
                                 "DocumentRoot \"%3\"\n"
                                 "<Directory \"%3\">\n  AuthType Basic\n  AuthName pwforge\n"
                                 "  AuthUserFile \"%4\"\n  Require valid-user\n</Directory>\n")
                      .arg(folder)
                      .arg(port)
                      .arg(root_ + QStringLiteral("/www"), users);
        if (geteuid() == 0)
            config += QStringLiteral("User nobody\nGroup nogroup\n");
        const QString configFile = folder + QStringLiteral("/apache.conf");
        if (!writeFile(configFile, config.toUtf8()))
            return nullptr;
        return std::make_unique<ServerRun>(
            binary, QStringList{QStringLiteral("-f"), configFile, QStringLiteral("-DFOREGROUND")},
            folder, port);
    }

    std::unique_ptr<ServerRun> startNginx(const QString& folder) {
        const QString binary = program(QStringLiteral("nginx"));
        const QString users = folder + QStringLiteral("/htpasswd");
        if (binary.isEmpty() || !writeUserFile(users))
            return nullptr;
        const int port = freePort();
        const QString config =
            QStringLiteral("worker_processes 1;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
                           "events { worker_connections 16; }\n"
                           "http {\n  access_log off;\n  client_body_temp_path %1/body;\n"
                           "  proxy_temp_path %1/proxy;\n  fastcgi_temp_path %1/fastcgi;\n"
                           "  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
                           "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n"
                           "    location / { auth_basic pwforge; auth_basic_user_file %4; }\n"
                           "  }\n}\n")
                .arg(folder)
                .arg(port)
                .arg(root_ + QStringLiteral("/www"), users);
        const QString configFile = folder + QStringLiteral("/nginx.conf");
        if (!writeFile(configFile, config.toUtf8()))
            return nullptr;
        return std::make_unique<ServerRun>(
            binary,
            QStringList{QStringLiteral("-p"), folder, QStringLiteral("-e"),
                        folder + QStringLiteral("/error.log"), QStringLiteral("-c"), configFile,
                        QStringLiteral("-g"), QStringLiteral("daemon off;")},
            folder, port);
    }

    std::unique_ptr<ServerRun> startLighttpd(const QString& folder) {
        const QString binary = program(QStringLiteral("lighttpd"));
        const QString users = folder + QStringLiteral("/htpasswd");
        if (binary.isEmpty() || !writeUserFile(users))
            return nullptr;
        const int port = freePort();
        const QString config =
            QStringLiteral("server.modules = (\"mod_auth\", \"mod_authn_file\")\n"
                           "server.document-root = \"%3\"\nserver.bind = \"127.0.0.1\"\n"
                           "server.port = %2\nserver.errorlog = \"%1/error.log\"\n"
                           "server.pid-file = \"%1/lighttpd.pid\"\n"
                           // Its second's pause after a wrong password would
                           // only make the test slow.
                           "server.feature-flags = (\"auth.delay-invalid-creds\" => "
                           "\"disable\")\n"
                           "auth.backend = \"htpasswd\"\n"
                           "auth.backend.htpasswd.userfile = \"%4\"\n"
                           "auth.require = (\"\" => (\"method\" => \"basic\", \"realm\" => "
                           "\"pwforge\", \"require\" => \"valid-user\"))\n")
                .arg(folder)
                .arg(port)
                .arg(root_ + QStringLiteral("/www"), users);
        const QString configFile = folder + QStringLiteral("/lighttpd.conf");
        if (!writeFile(configFile, config.toUtf8()))
            return nullptr;
        return std::make_unique<ServerRun>(
            binary, QStringList{QStringLiteral("-D"), QStringLiteral("-f"), configFile}, folder,
            port);
    }

    // Caddy 2.6 takes its users in the configuration, each hash base64-encoded.
    std::unique_ptr<ServerRun> startCaddy(const QString& folder, int method) {
        const QString binary = program(QStringLiteral("caddy"));
        if (binary.isEmpty())
            return nullptr;
        const int port = freePort();
        QString users;
        for (int password = 0; password < kPasswords.size(); ++password)
            users += QStringLiteral("\t\t%1 %2\n")
                         .arg(QLatin1String(userFor(method, password)),
                              QLatin1String(hashes_[{method, password}].toBase64()));
        const QString config = QStringLiteral("{\n\tadmin off\n\tauto_https off\n"
                                              "\tstorage file_system %1/data\n}\n"
                                              "http://127.0.0.1:%2 {\n\troot * %3\n"
                                              "\tbasicauth {\n%4\t}\n\tfile_server\n}\n")
                                   .arg(folder)
                                   .arg(port)
                                   .arg(root_ + QStringLiteral("/www"), users);
        const QString configFile = folder + QStringLiteral("/Caddyfile");
        if (!writeFile(configFile, config.toUtf8()))
            return nullptr;
        return std::make_unique<ServerRun>(
            binary,
            QStringList{QStringLiteral("run"), QStringLiteral("--config"), configFile,
                        QStringLiteral("--adapter"), QStringLiteral("caddyfile")},
            folder, port);
    }

    QTemporaryDir scratch_;
    QString root_;
    std::map<std::pair<int, int>, QByteArray> hashes_; // (method, password) -> hash
    std::map<int, std::unique_ptr<ServerRun>> runs_;
};

QTEST_GUILESS_MAIN(ServerLoginsTest)
#include "test_server_logins.moc"
