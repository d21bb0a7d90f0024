#pragma once

// -l and --audit: the users of a password file with the method and work
// factor of their hashes, weak hashes and duplicates marked.

#include "core/hashlibrary.h"
#include "core/passwordfile.h"

#include <QString>

struct UserListing {
    QString text;    // one line per user shown, columns aligned
    int flagged = 0; // users shown as weak or duplicate
};

// Every user, or with `flaggedOnly` only the weak and duplicate ones.
UserListing ListUsers(const HashExports& exports, const PasswordFile& file, bool flaggedOnly);
