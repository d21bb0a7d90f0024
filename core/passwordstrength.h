#pragma once

// How hard a password is to guess, from the zxcvbn estimator (the C version
// Debian ships as libzxcvbn), and how long an offline attack on a stolen hash
// would take. Nothing here keeps or writes the password.

#include <QByteArray>
#include <QString>

// zxcvbn's time grows steeply with the length of repetitive input (40
// repeated digits take tens of milliseconds, 64 most of a second), so it
// looks at this many characters at most. A longer password is at least as
// strong as its start.
inline constexpr int kStrengthCharacterCap = 40;

// The attacker the guessing times assume: this many times as fast as one core
// of this machine (about ten current GPUs against the fast methods; bcrypt and
// yescrypt resist GPUs, so for them it errs on the attacker's side).
inline constexpr double kAttackerFactor = 10000;

struct StrengthInput {
    QByteArray bytes; // the UTF-8 bytes looked at
    bool capped = false; // characters beyond kStrengthCharacterCap were left out
};

// What of `password` the estimate looks at: the bytes the method reads
// (`significantBytes`, 0 for all; never a split character), up to the first
// NUL and at most kStrengthCharacterCap characters.
StrengthInput StrengthInputOf(const QString& password, int significantBytes);

struct StrengthEstimate {
    double bits = 0;     // zxcvbn's estimate: about 2^bits guesses
    int score = 0;       // 0 very weak ... 4 very strong, at zxcvbn's thresholds
    bool common = false; // the whole input is one entry of zxcvbn's word lists
};

// Blocking, up to tens of milliseconds for odd input: run it off the UI
// thread. The copy it is given is wiped.
StrengthEstimate EstimateStrength(QByteArray input);

// Seconds an attacker of kAttackerFactor needs for 2^bits guesses when one
// guess costs this machine `secondsPerHash`.
double GuessingSeconds(double bits, double secondsPerHash);

// What one guess against a hash of `method` with `workFactor` (0: the
// default) costs one core of this machine: the hash services' estimate for
// the costly methods; DES and the MD5 forms, which it leaves at 0, are
// measured once here. Blocking the first time: run it off the UI thread.
double SecondsPerGuess(int method, int workFactor);
