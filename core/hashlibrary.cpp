#include "hashlibrary.h"

#include "hashlib/pwforge.h"
#include "platform/filenamebytes.h"
#include "platform/regularfile.h"

#include <QtDebug>

#include <cstring>
#include <dlfcn.h>
#include <string.h>

HashLibrary::HashLibrary(const QString& path) : path_(path) {}

HashLibrary::~HashLibrary() {
    if (handle_)
        dlclose(handle_);
}

// dlopen of exactly this file: QLibrary would try hardware subfolders
// ("haswell/", "tls/", ...) of the program folder first. Only a regular file
// is opened; a FIFO would hold the window for ever.
bool HashLibrary::load() {
    if (!IsRegularFile(path_)) {
        qWarning("Cannot load %s: not a regular file", qUtf8Printable(path_));
        return false;
    }
    handle_ = dlopen(EncodeFileNameBytes(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        qWarning("Cannot load %s", dlerror());
    return handle_ != nullptr;
}

HashLibrary::Status HashLibrary::hash(const QByteArray& password, int saltIndex1, int saltIndex2,
                                      QString* hash) {
    if (!handle_ && !load())
        return Status::FileMissing;
    const auto entryPoint =
        reinterpret_cast<PwforgeEntryPoint>(dlsym(handle_, entryPointName().toLatin1()));
    if (!entryPoint) {
        qWarning("%s", dlerror());
        return Status::EntryPointMissing;
    }

    AutoString passwordCopy =
        AutoStringAllocBytes(password.constData(), static_cast<std::uint32_t>(password.size()));
    AutoString result = entryPoint(&passwordCopy, saltIndex1, saltIndex2);

    const char* bytes = reinterpret_cast<const char*>(result);
    *hash = QString::fromLatin1(bytes, bytes ? qstrnlen(bytes, AutoStringByteLength(result)) : 0);

    if (passwordCopy)
        explicit_bzero(passwordCopy, AutoStringByteLength(passwordCopy));
    AutoStringFree(passwordCopy);
    AutoStringFree(result);
    return Status::Ok;
}
