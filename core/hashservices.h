#pragma once

// Hashing and checking as plain services: values in, values out, no widgets.
// The main window, the check dialog, the password-file window and
// pwforge-passwd all call these, so they never disagree.

#include "core/hashlibrary.h"
#include "hashlib/methodtable.h"

#include <QByteArray>
#include <QString>

// What a hash is, read from its text alone (no password needed).
struct HashDescription {
    int method = PWFORGE_UNKNOWN; // PwforgeMethod, PWFORGE_UNKNOWN when not recognised
    QString name;                 // e.g. "bcrypt ($2y$)", named by the hash's own prefix
    int workFactor = 0;           // cost or rounds read from the hash, 0 when it has none
    bool weakMethod = false;      // DES, the MD5 forms, {SHA}, plain text, the old odd forms
    bool lowWorkFactor = false;   // a strong method below the sound threshold (README)
    bool weak() const { return weakMethod || lowWorkFactor; }
    // What the password-file window and pwforge-passwd mark for a look: a weak
    // hash, or none the servers check as a hash (plain text, a damaged hash,
    // a form of another system).
    bool flagged() const { return weak() || method == PWFORGE_UNKNOWN; }
};
HashDescription DescribeHash(const HashExports& exports, const QByteArray& hash);

// The most a hash may cost before the program refuses to check or make it:
// far beyond what a server would spend on one login.
inline constexpr double kCostLimitSeconds = 60;
inline constexpr qint64 kCostLimitBytes = qint64(1) << 30;

// What checking or making a hash would cost on this machine, from its parameters.
struct CostEstimate {
    double seconds = 0;      // estimated CPU time of one hash
    qint64 bytes = 0;        // estimated memory
    bool acceptable() const; // within the limits the README states (1 minute, 1 GiB)
};
CostEstimate EstimateCheckCost(const QByteArray& hash);
CostEstimate EstimateHashCost(int method, int workFactor);

// Makes a hash with a fresh full-length salt. The password copy is wiped.
struct HashOutcome {
    enum class Kind { Ok, PasswordTooLong, TooCostly, Failed };
    Kind kind = Kind::Failed;
    QByteArray hash;
    CostEstimate cost;     // filled for TooCostly
    int limitBytes = 0;    // filled for PasswordTooLong
    bool cutAtNul = false; // only the bytes before a NUL were hashed, as crypt reads them
};
HashOutcome MakeHash(const HashExports& exports, QByteArray password, int method, int workFactor);

// Checks a password against a bare hash. Blocking; run it off the UI thread.
struct CheckOutcome {
    enum class Kind { Match, NoMatch, Malformed, UnknownMethod, PasswordTooLong, TooCostly };
    Kind kind = Kind::Malformed;
    HashDescription hash;
    CostEstimate cost;  // filled for TooCostly
    int limitBytes = 0; // filled for PasswordTooLong
    bool cutAtNul =
        false; // only the bytes before a NUL were checked, as a server's crypt reads them
};
CheckOutcome CheckPassword(const HashExports& exports, QByteArray password, const QByteArray& hash);
