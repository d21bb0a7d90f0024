// Logs in to real web servers on loopback with a hash of every method and
// compares what they do with the table core/serversupport.cpp keeps: a server
// the table says reads a method lets the right password in (200) and keeps a
// wrong one out (401); one that cannot read it never lets anybody in. Apache
// httpd, nginx, lighttpd and Caddy run as this test's own processes, with
// configurations and files in a scratch folder.
#include "core/serversupport.h"
#include "hashlib/pwforge.h"
#include "support/loopbackserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <crypt.h>
#include <cstring>
#include <functional>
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

bool writeReadable(const QString& path, const QByteArray& content) {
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
        QVERIFY(writeReadable(root_ + QStringLiteral("/www/index.html"), "welcome\n"));
        QFile::setPermissions(root_ + QStringLiteral("/www"), QFile::permissions(root_));
        for (int method = 0; method < kMethods; ++method)
            for (int password = 0; password < kPasswords.size(); ++password) {
                const QByteArray hash = hashFor(kPasswords[password], method);
                QVERIFY2(!hash.isEmpty(),
                         qPrintable(QStringLiteral("no hash of method %1").arg(method)));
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
        const int rightStatus = run->up ? statusOf(*run, user, right) : 0;
        const int wrongStatus = run->up ? statusOf(*run, user, "x" + right) : 0;
        if (ServerReadsMethod(which, method)) {
            QVERIFY2(run->up, run->errors.constData());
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
    // A server and whether it came up: one that cannot read a method may
    // refuse its whole configuration.
    struct ServerRun {
        LoopbackServer server;
        bool up = false;
        QByteArray errors; // what it said when it did not come up
    };

    static int statusOf(const ServerRun& run, const QByteArray& user, const QByteArray& password) {
        return run.server.status(user, password, QStringLiteral("/index.html")).toInt();
    }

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
        auto run = std::make_unique<ServerRun>();
        // Caddy keeps state under the home and data folders: the scratch folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
        run->server.setEnvironment(environment);
        bool startable = false;
        switch (server) {
        case WebServer::ApacheLinux:
            startable = startApache(*run, folder);
            break;
        case WebServer::NginxGlibc:
            startable = startNginx(*run, folder);
            break;
        case WebServer::Lighttpd:
            startable = startLighttpd(*run, folder);
            break;
        case WebServer::Caddy:
            startable = startCaddy(*run, folder, method);
            break;
        default:
            return nullptr;
        }
        if (!startable)
            return nullptr;
        return (runs_[key] = std::move(run)).get();
    }

    bool writeUserFile(const QString& path) {
        QByteArray lines;
        for (const auto& [key, hash] : hashes_)
            lines += userFor(key.first, key.second) + ':' + hash + '\n';
        return writeReadable(path, lines);
    }

    static QString program(const QString& name) {
        QString path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (path.isEmpty())
            qWarning("%s is missing: scripts/install-packages installs it", qPrintable(name));
        return path;
    }

    // Starts `program` with the configuration `config` makes for a port, in
    // `configFile`; false when the program is missing (a server that does not
    // come up is a result, kept in `run`).
    static bool start(ServerRun& run, const QString& binary, const QStringList& arguments,
                      const QString& configFile, const std::function<QString(int port)>& config) {
        if (binary.isEmpty())
            return false;
        run.up = run.server.start(binary, arguments, configFile,
                                  [&](int port) { return config(port).toUtf8(); });
        if (!run.up)
            run.errors = run.server.errors();
        return true;
    }

    bool startApache(ServerRun& run, const QString& folder) {
        const QString users = folder + QStringLiteral("/htpasswd");
        if (!writeUserFile(users))
            return false;
        const QString configFile = folder + QStringLiteral("/apache.conf");
        return start(run, program(QStringLiteral("apache2")),
                     {QStringLiteral("-f"), configFile, QStringLiteral("-DFOREGROUND")}, configFile,
                     [&](int port) {
                         const QString modules = QStringLiteral("/usr/lib/apache2/modules/");
                         QString config;
                         for (const char* module : {"mpm_event", "authn_core", "authn_file",
                                                    "auth_basic", "authz_core", "authz_user"})
                             config += QStringLiteral("LoadModule %1_module %2mod_%1.so\n")
                                           .arg(QLatin1String(module), modules);
                         config +=
                             QStringLiteral(
                                 "ServerRoot \"%1\"\nServerName 127.0.0.1\n"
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
                         return config;
                     });
    }

    bool startNginx(ServerRun& run, const QString& folder) {
        const QString users = folder + QStringLiteral("/htpasswd");
        if (!writeUserFile(users))
            return false;
        const QString configFile = folder + QStringLiteral("/nginx.conf");
        return start(
            run, program(QStringLiteral("nginx")),
            {QStringLiteral("-p"), folder, QStringLiteral("-e"),
             folder + QStringLiteral("/error.log"), QStringLiteral("-c"), configFile,
             QStringLiteral("-g"), QStringLiteral("daemon off;")},
            configFile, [&](int port) {
                return QStringLiteral(
                           "worker_processes 1;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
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
            });
    }

    bool startLighttpd(ServerRun& run, const QString& folder) {
        const QString users = folder + QStringLiteral("/htpasswd");
        if (!writeUserFile(users))
            return false;
        const QString configFile = folder + QStringLiteral("/lighttpd.conf");
        return start(
            run, program(QStringLiteral("lighttpd")),
            {QStringLiteral("-D"), QStringLiteral("-f"), configFile}, configFile, [&](int port) {
                return QStringLiteral(
                           "server.modules = (\"mod_auth\", \"mod_authn_file\")\n"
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
            });
    }

    // Caddy 2.6 takes its users in the configuration, each hash base64-encoded.
    bool startCaddy(ServerRun& run, const QString& folder, int method) {
        QString users;
        for (int password = 0; password < kPasswords.size(); ++password)
            users += QStringLiteral("\t\t%1 %2\n")
                         .arg(QLatin1String(userFor(method, password)),
                              QLatin1String(hashes_[{method, password}].toBase64()));
        const QString configFile = folder + QStringLiteral("/Caddyfile");
        return start(run, program(QStringLiteral("caddy")),
                     {QStringLiteral("run"), QStringLiteral("--config"), configFile,
                      QStringLiteral("--adapter"), QStringLiteral("caddyfile")},
                     configFile, [&](int port) {
                         return QStringLiteral("{\n\tadmin off\n\tauto_https off\n"
                                               "\tstorage file_system %1/data\n}\n"
                                               "http://127.0.0.1:%2 {\n\troot * %3\n"
                                               "\tbasicauth {\n%4\t}\n\tfile_server\n}\n")
                             .arg(folder)
                             .arg(port)
                             .arg(root_ + QStringLiteral("/www"), users);
                     });
    }

    QTemporaryDir scratch_;
    QString root_;
    std::map<std::pair<int, int>, QByteArray> hashes_; // (method, password) -> hash
    std::map<int, std::unique_ptr<ServerRun>> runs_;
};

QTEST_GUILESS_MAIN(ServerLoginsTest)
#include "test_server_logins.moc"
