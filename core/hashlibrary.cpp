/*
 * Loads the hash library from one exact path, resolves its exports and hands passwords to it so
 * that each temporary copy is wiped. HashLibrary::load opens the file once and keeps the handle;
 * hash and bind both call it first, then look up names through resolve, which records a missing
 * one for missingEntryPoint. HashWithMethod and VerifyPassword use only pointers that bind filled
 * in. They move the password into a library string, wipe the caller's bytes, and wipe and free
 * every library string after the call.
 */
#include "hashlibrary.h"

#include "platform/filenamebytes.h"
#include "platform/regularfile.h"

#include <QtDebug>

#include <cstring>
#include <dlfcn.h>
#include <string.h>

namespace {

// A library string for `password`, which is wiped at once: from here on the
// only copy is the one the library wipes.
AutoString handOver(QByteArray& password) {
    // The copy is made before the wipe; the array passed in keeps its size but holds only zeros
    // afterwards.
    AutoString copy =
        AutoStringAllocBytes(password.constData(), static_cast<std::uint32_t>(password.size()));
    explicit_bzero(password.data(), static_cast<std::size_t>(password.size()));
    return copy;
}

// For a null string only the wipe is skipped; AutoStringFree is reached either way.
void wipeAndFree(AutoString text) {
    if (text)
        explicit_bzero(text, AutoStringByteLength(text));
    AutoStringFree(text);
}

// Reads up to the first NUL within the string's byte length, so a result without a terminator is
// not read past that length; a null result gives an empty array.
QByteArray textOf(AutoString result) {
    const char* bytes = reinterpret_cast<const char*>(result);
    return QByteArray(bytes, bytes ? qstrnlen(bytes, AutoStringByteLength(result)) : 0);
}

} // namespace

HashLibrary::HashLibrary(const QString& path) : path_(path) {}

// dlopen of exactly this file: QLibrary would try hardware subfolders
// ("haswell/", "tls/", ...) of the program folder first. Only a regular file
// is opened; a FIFO would hold the window for ever. The library stays loaded
// until the process ends: hashes still running on other threads use it.
HashLibrary::Status HashLibrary::load() {
    // After a success, later calls return at once; a failed load leaves handle_ null, so the next
    // call tries again.
    if (handle_)
        return Status::Ok;
    if (!IsRegularFile(path_)) {
        qWarning("Cannot load %s: not a regular file", qUtf8Printable(path_));
        return Status::FileMissing;
    }
    // RTLD_NOW binds every symbol at load time, so a library with a missing dependency fails here
    // rather than in the middle of a hash.
    handle_ = dlopen(EncodeFileNameBytes(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        qWarning("Cannot load %s", dlerror());
        return Status::FileMissing;
    }
    return Status::Ok;
}

void* HashLibrary::resolve(const char* name) {
    void* function = dlsym(handle_, name);
    if (!function) {
        qWarning("%s", dlerror());
        missingEntryPoint_ = QString::fromLatin1(name);
    }
    return function;
}

HashLibrary::Status HashLibrary::hash(const QByteArray& password, int saltIndex1, int saltIndex2,
                                      QString* hash) {
    if (const Status status = load(); status != Status::Ok)
        return status;
    const auto entryPoint = reinterpret_cast<PwforgeEntryPoint>(resolve("pwforge"));
    if (!entryPoint)
        return Status::EntryPointMissing;

    AutoString passwordCopy =
        AutoStringAllocBytes(password.constData(), static_cast<std::uint32_t>(password.size()));
    // The copy is passed by address, so the wipe and free below read passwordCopy again after the
    // call.
    AutoString result = entryPoint(&passwordCopy, saltIndex1, saltIndex2);

    const char* bytes = reinterpret_cast<const char*>(result);
    *hash = QString::fromLatin1(bytes, bytes ? qstrnlen(bytes, AutoStringByteLength(result)) : 0);

    if (passwordCopy)
        explicit_bzero(passwordCopy, AutoStringByteLength(passwordCopy));
    AutoStringFree(passwordCopy);
    AutoStringFree(result);
    return Status::Ok;
}

HashLibrary::Status HashLibrary::bind(HashExports* exports) {
    if (const Status status = load(); status != Status::Ok)
        return status;
    HashExports bound;
    // All five names are looked up before any check, so missingEntryPoint ends up naming the last
    // one that failed.
    bound.hash = reinterpret_cast<decltype(bound.hash)>(resolve("pwforge_hash"));
    bound.identify = reinterpret_cast<decltype(bound.identify)>(resolve("pwforge_identify"));
    bound.verify = reinterpret_cast<decltype(bound.verify)>(resolve("pwforge_verify"));
    bound.workFactor = reinterpret_cast<decltype(bound.workFactor)>(resolve("pwforge_work_factor"));
    bound.significantBytes =
        reinterpret_cast<decltype(bound.significantBytes)>(resolve("pwforge_significant_bytes"));
    // `exports` is written only when all five pointers resolved, so on failure the caller's struct
    // is left unchanged.
    if (!bound.hash || !bound.identify || !bound.verify || !bound.workFactor ||
        !bound.significantBytes)
        return Status::EntryPointMissing;
    *exports = bound;
    return Status::Ok;
}

QByteArray HashWithMethod(const HashExports& exports, QByteArray password, int method,
                          int workFactor) {
    // handOver wipes this by-value parameter, not the caller's own array.
    AutoString passwordCopy = handOver(password);
    AutoString result = exports.hash(&passwordCopy, method, workFactor, nullptr);
    const QByteArray hash = textOf(result);
    wipeAndFree(passwordCopy);
    wipeAndFree(result);
    return hash;
}

int VerifyPassword(const HashExports& exports, QByteArray password, const QByteArray& hash) {
    AutoString passwordCopy = handOver(password);
    const int verdict = exports.verify(&passwordCopy, hash.constData());
    wipeAndFree(passwordCopy);
    return verdict;
}
