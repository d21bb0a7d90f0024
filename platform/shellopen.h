#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

// Opening web and mail addresses with the desktop's default programs.

// Hands an address to the desktop; true when it was taken.
using DesktopOpener = std::function<bool(const QUrl& address)>;

// Replaces the desktop hand-over (tests record the addresses instead) and
// returns the one used so far.
DesktopOpener ReplaceDesktopOpener(DesktopOpener opener);

// Opens a website in the default browser. Only http:// and https:// addresses
// are opened; a bare address such as "www.example.org" gets "http://".
// False when the address is refused or the desktop did not take it.
bool OpenWebsite(const QString& address);

// Starts a new message in the default mail program, to `address` with
// `subject`. Both are percent-encoded, so neither can add further headers or
// recipients. False when the desktop did not take it.
bool OpenMail(const QString& address, const QString& subject);
