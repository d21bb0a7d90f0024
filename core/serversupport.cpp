#include "serversupport.h"

#include "hashlib/pwforge.h"
#include "language.h"

#include <array>

namespace {

// Columns in PwforgeMethod order.
constexpr int kMethodColumns = 15;
static_assert(PWFORGE_BIGCRYPT == kMethodColumns - 1);

struct ServerRow {
    WebServer server;
    const char* name;
    // DES, $apr1$, bcrypt, $5$, $6$, $y$, $1$, {SHA}, and the forms only
    // libxcrypt reads: $gy$, $7$, $sha1$, $md5, $3$, _ (BSDi), bigcrypt.
    std::array<bool, kMethodColumns> reads;
};

// What each server reads, and where that comes from. Rows marked "run here"
// are also checked against the real server by tests/test_server_logins.cpp
// (bigcrypt excepted: nothing here makes such a hash). The servers that hand
// hashes to crypt() read libxcrypt's odd forms too where it is built with all
// of them, as on Debian 12; Fedora builds it with the strong ones only.
constexpr bool T = true;
constexpr bool F = false;
const std::array<ServerRow, kWebServerCount> kServers = {{
    // Apache 2.4: "$2y$" bcrypt, "$apr1$" and "{SHA}" are its own (APR); anything
    // else goes to the system's crypt(3), "CRYPT: Unix only"
    // (https://httpd.apache.org/docs/2.4/misc/password_encryptions.html; htpasswd(1):
    // "SHA-2-based hashes (SHA-256 and SHA-512) are supported for crypt()").
    // On Debian 12 crypt(3) is libxcrypt, which reads $y$ too. Run here: 2.4.
    {WebServer::ApacheLinux, "Apache httpd (Linux)", {T, T, T, T, T, T, T, T, T, T, T, T, T, T, T}},
    // The same page: no crypt(3) on Windows, so only bcrypt, $apr1$ and {SHA}
    // (and plain text, which Pwforge never writes).
    {WebServer::ApacheWindows, "Apache httpd (Windows)", {F, T, T, F, F, F, F, T, F, F, F, F, F, F, F}},
    // nginx reads "$apr1$", "{SHA}", "{SSHA}" and "{PLAIN}" itself and hands every
    // other hash to the C library's crypt() (https://nginx.org/r/auth_basic_user_file).
    // A glibc system's crypt() is libxcrypt on current distributions (Debian 12,
    // Fedora, Arch), which reads all of them. Run here: nginx 1.22.
    {WebServer::NginxGlibc, "nginx (glibc)", {T, T, T, T, T, T, T, T, T, T, T, T, T, T, T}},
    // musl's crypt() knows DES, $1$, $2a$/$2b$/$2y$, $5$ and $6$, not yescrypt
    // nor libxcrypt's other forms
    // (https://git.musl-libc.org/cgit/musl/tree/src/crypt: one file per method).
    {WebServer::NginxMusl, "nginx (musl)", {T, T, T, T, T, F, T, T, F, F, F, F, F, F, F}},
    // lighttpd's htpasswd backend reads "$apr1$" and "{SHA}" itself and passes the
    // rest to crypt() (https://redmine.lighttpd.net/projects/lighttpd/wiki/Docs_ModAuth,
    // "the crypt()'ed password"); as nginx, it reads $y$ only where crypt() is
    // libxcrypt. Run here: lighttpd 1.4.69.
    {WebServer::Lighttpd, "lighttpd", {T, T, T, T, T, T, T, T, T, T, T, T, T, T, T}},
    // Caddy 2 accepts hashed passwords of its configured algorithm only, bcrypt
    // by default (https://caddyserver.com/docs/caddyfile/directives/basic_auth).
    // Run here: Caddy 2.6.2 answers 401 for the others, and a DES line makes it
    // refuse its whole configuration.
    {WebServer::Caddy, "Caddy", {F, F, T, F, F, F, F, F, F, F, F, F, F, F, F}},
    // Traefik's BasicAuth middleware: "Passwords must be hashed using MD5, SHA1,
    // or BCrypt" (https://doc.traefik.io/traefik/middlewares/http/basicauth/); the
    // MD5 its examples and htpasswd make is $apr1$, so MD5-crypt $1$ counts as
    // not read.
    {WebServer::Traefik, "Traefik", {F, T, T, F, F, F, F, T, F, F, F, F, F, F, F}},
}};

} // namespace

QString WebServerName(WebServer server) {
    return QString::fromLatin1(kServers[static_cast<std::size_t>(server)].name);
}

bool ServerReadsMethod(WebServer server, int method) {
    if (method < 0 || method >= kMethodColumns)
        return false;
    return kServers[static_cast<std::size_t>(server)].reads[static_cast<std::size_t>(method)];
}

QStringList ServersNotReading(int method) {
    QStringList names;
    for (const ServerRow& row : kServers)
        if (!ServerReadsMethod(row.server, method))
            names << QString::fromLatin1(row.name);
    return names;
}

QString NotReadByText(int method) {
    const QStringList names = ServersNotReading(method);
    if (names.isEmpty())
        return QString();
    // Filled here rather than by GetText, which fills only translations.
    return GetText(QStringLiteral("Main|ttNotReadBy"), QStringLiteral("Nicht lesbar für: $%s1$"))
        .replace(QLatin1String("$%s1$"), names.join(QLatin1String(", ")));
}
