#pragma once

// Which common web servers read a hash method in their .htpasswd (or user
// list), so that the windows can warn before a user picks a method their
// server refuses. Keyed by the hash library's PwforgeMethod codes.

#include <QString>
#include <QStringList>

enum class WebServer {
    ApacheLinux,
    ApacheWindows,
    NginxGlibc,
    NginxMusl,
    Lighttpd,
    Caddy,
    Traefik,
};

inline constexpr int kWebServerCount = 7;

// The server's name as the windows and the README show it ("nginx (musl)").
QString WebServerName(WebServer server);

// Whether `server` lets a user in whose line holds a hash of `method`
// (a PwforgeMethod); false for a method value it does not know.
bool ServerReadsMethod(WebServer server, int method);

// The names of the servers that cannot read `method`, in table order.
QStringList ServersNotReading(int method);

// The translated note naming those servers ("Nicht lesbar für: ..."), empty
// when every server reads the method.
QString NotReadByText(int method);
