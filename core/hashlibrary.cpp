#include "hashlibrary.h"

#include "hashlib/pwforge.h"

#include <cstring>
#include <string.h>

HashLibrary::HashLibrary(const QString& path) : library_(path) {}

HashLibrary::Status HashLibrary::hash(const QByteArray& password, int saltIndex1, int saltIndex2,
                                      QString* hash) {
    if (!library_.isLoaded() && !library_.load()) {
        qWarning("Cannot load %s", qUtf8Printable(library_.errorString()));
        return Status::FileMissing;
    }
    const auto entryPoint =
        reinterpret_cast<PwforgeEntryPoint>(library_.resolve(entryPointName().toLatin1()));
    if (!entryPoint) {
        qWarning("%s", qUtf8Printable(library_.errorString()));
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
