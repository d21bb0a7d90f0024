// Any store file: writing a value into a key it does not hold yet, then
// deleting that key, never crashes and never loses a byte of what was there.
// A UTF-16 file is left alone: every call is refused and the bytes stay.
#include "fuzzcheck.h"
#include "platform/registrystore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

using namespace RegistryStore;

namespace {

const QString kKey = QStringLiteral("PwforgeFuzz\\Key");
const Value kValue{kTypeString, "written"};

QByteArray storeContent() {
    QFile file(storeFile(Root::CurrentUser));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A file that already names the key may rightly lose its lines for it.
    if (content.toLower().contains("pwforgefuzz"))
        return 0;

    // In $TMPDIR, as scripts/run-fuzzers sets it (see fuzz_privateprofile.cpp).
    const QString folder =
        QDir::tempPath() + QStringLiteral("/pwforge-fuzz-registry-%1").arg(getpid());
    qputenv("PWFORGE_REGISTRY", folder.toUtf8());
    QDir().mkpath(folder);
    {
        QFile out(storeFile(Root::CurrentUser));
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(content);
    }

    Value read;
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        check(queryValue(Root::CurrentUser, kKey, QStringLiteral("V"), &read) == kAccessDenied);
        check(createKey(Root::CurrentUser, kKey) == kAccessDenied);
        check(storeContent() == content);
        QDir(folder).removeRecursively();
        return 0;
    }
    check(queryValue(Root::CurrentUser, kKey, QStringLiteral("V"), &read) == kNotFound);
    check(createKey(Root::CurrentUser, kKey) == kSuccess);
    check(setValue(Root::CurrentUser, kKey, QStringLiteral("V"), kValue) == kSuccess);
    check(storeContent().contains(content));
    check(queryValue(Root::CurrentUser, kKey, QStringLiteral("v"), &read) == kSuccess);
    check(read.type == kValue.type && read.data == kValue.data);

    check(deleteKey(Root::CurrentUser, kKey) == kSuccess);
    check(openKey(Root::CurrentUser, kKey) == kNotFound);
    check(storeContent().contains(content));

    QDir(folder).removeRecursively();
    return 0;
}
