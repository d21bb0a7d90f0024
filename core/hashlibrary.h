#pragma once

#include "hashlib/pwforge.h"

#include <QByteArray>
#include <QString>

// The functions of libpwforge.so beyond `pwforge`, as plain pointers: once
// bound they can be called from any thread and outlive the HashLibrary object.
struct HashExports {
    decltype(&pwforge_hash) hash = nullptr;
    decltype(&pwforge_identify) identify = nullptr;
    decltype(&pwforge_verify) verify = nullptr;
    decltype(&pwforge_work_factor) workFactor = nullptr;
    decltype(&pwforge_significant_bytes) significantBytes = nullptr;
};

// The program's side of libpwforge.so: bound by its absolute path at the first
// hash request, never found through a search path.
class HashLibrary {
public:
    enum class Status { Ok, FileMissing, EntryPointMissing };

    static QString fileName() { return QStringLiteral("libpwforge.so"); }
    static QString entryPointName() { return QStringLiteral("pwforge"); }

    explicit HashLibrary(const QString& path);
    HashLibrary(const HashLibrary&) = delete;
    HashLibrary& operator=(const HashLibrary&) = delete;

    // Hashes the 8-bit `password` with the two salt indices. The copy handed
    // to the library is wiped; `hash` receives the text before its NUL.
    Status hash(const QByteArray& password, int saltIndex1, int saltIndex2, QString* hash);

    // Loads the library and resolves every export; a missing one is reported
    // like a missing `pwforge` and named by missingEntryPoint().
    Status bind(HashExports* exports);

    QString path() const { return path_; }
    QString missingEntryPoint() const { return missingEntryPoint_; }

private:
    Status load();
    void* resolve(const char* name);

    QString path_;
    void* handle_ = nullptr;
    QString missingEntryPoint_;
};

// These take their own copy of the password and wipe it, whatever the outcome.

// The hash of `password` with `method` (a PwforgeMethod) and a full-length
// random salt; empty when the library refuses it.
QByteArray HashWithMethod(const HashExports& exports, QByteArray password, int method,
                          int workFactor);

// 1 match, 0 no match, -1 malformed or unknown hash (see pwforge_verify).
int VerifyPassword(const HashExports& exports, QByteArray password, const QByteArray& hash);
