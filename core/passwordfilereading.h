#pragma once

// What the password file needs beyond one line's own reading to mark
// duplicates and lines the servers read differently (passwordfileline.cpp).

#include "passwordfile.h"

#include <QByteArrayView>

// Apache stops reading the file at such a line.
bool IsOverLongLine(const PasswordFileLine& line);
// The name Apache and nginx read from a line without ':' (a user with an
// empty hash to them, which hides any later line of that user); empty for
// every other line.
QByteArrayView NameOfLineWithoutColon(const PasswordFileLine& line);
// True when a user line gives Apache, nginx, lighttpd and htpasswd -v not all
// the same user and hash.
bool ServersReadDifferently(const PasswordFileLine& line);
// A line break, tab or other control byte.
bool HasControlByte(QByteArrayView bytes);
