#pragma once

// A real web server (nginx, Apache httpd, lighttpd) run in the foreground on
// a free loopback port for as long as a test needs it, asked with curl
// whether a login gets in. It runs in a process group of its own: Apache
// stops its children by signalling its whole group, which must not reach
// the test.

#include "support/testfiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

#include <unistd.h>

class LoopbackServer {
public:
    // The configuration file's text for a port.
    using Config = std::function<QByteArray(int port)>;

    LoopbackServer() {
        process_.setChildProcessModifier([] { setsid(); });
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The environment the server starts in (the test's own unless set).
    void setEnvironment(const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
    }

    // Starts `program` with `arguments` after writing `configFile` for a
    // random port, trying other ports while one is taken; true once the
    // server answers an anonymous request with 401.
    bool start(const QString& program, const QStringList& arguments, const QString& configFile,
               const Config& config) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int port = QRandomGenerator::global()->bounded(20000, 60000);
            writeFile(configFile, config(port));
            process_.start(program, arguments);
            if (!process_.waitForStarted())
                return false;
            for (int wait = 0; wait < 50 && process_.state() == QProcess::Running; ++wait) {
                if (requestStatus(port, {}, {}) == "401") {
                    port_ = port;
                    return true;
                }
                QTest::qWait(100);
            }
            stop();
        }
        return false;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }

    // What the server said on standard error (why it did not start).
    QByteArray errors() { return process_.readAllStandardError(); }

    // The HTTP status of a request for `path` with these credentials (none
    // when `user` is empty).
    QByteArray status(const QByteArray& user, const QByteArray& password,
                      const QString& path = QStringLiteral("/")) const {
        return requestStatus(port_, user, password, path);
    }

private:
    static QByteArray requestStatus(int port, const QByteArray& user, const QByteArray& password,
                                    const QString& path = QStringLiteral("/")) {
        QStringList arguments = {"-s", "-o", "/dev/null", "-w", "%{http_code}"};
        if (!user.isEmpty())
            arguments << "-u" << QString::fromUtf8(user + ':' + password);
        arguments << QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
        QProcess curl;
        curl.start(QStringLiteral("curl"), arguments);
        curl.waitForFinished(30000);
        return curl.readAllStandardOutput();
    }

    QProcess process_;
    int port_ = 0;
};

// An nginx configuration for a loopback port: `folder` holds its pid and
// temporary files, `folder`/www is served to the users of `userFile`. As
// root its workers run as `workerUser` (and the group of that name), when given.
inline QByteArray NginxConfig(const QString& folder, int port, const QString& userFile,
                              const char* workerUser = nullptr) {
    return QStringLiteral("%4worker_processes 1;\npid %1/nginx.pid;\n"
                          "events { worker_connections 16; }\n"
                          "http {\n access_log off;\n"
                          " client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
                          " fastcgi_temp_path %1/fastcgi; uwsgi_temp_path %1/uwsgi;\n"
                          " scgi_temp_path %1/scgi;\n"
                          " server { listen 127.0.0.1:%2; root %1/www;\n"
                          "  location / { auth_basic pwforge; auth_basic_user_file %3; } }\n}\n")
        .arg(folder)
        .arg(port)
        .arg(userFile)
        .arg(geteuid() == 0 && workerUser
                 ? QStringLiteral("user %1;\n").arg(QLatin1String(workerUser))
                 : QString())
        .toUtf8();
}

inline QStringList NginxArguments(const QString& folder, const QString& configFile) {
    return {"-p", folder, "-e", folder + "/nginx-error.log", "-c", configFile, "-g", "daemon off;"};
}
