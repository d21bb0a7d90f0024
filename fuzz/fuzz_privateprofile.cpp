// Any settings file: reading never fails, and writing one key then reading
// back gives that value while every other key of the section reads as before.
// A UTF-16 file is neither read nor written, and stays as it was.
#include "platform/privateprofile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdlib>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("FuzzKey");

QString scratchFile() {
    // In $TMPDIR: scripts/run-fuzzers points it at memory (/dev/shm), where
    // the writes' fsync costs nothing.
    return QDir::tempPath() + QStringLiteral("/pwforge-fuzz-%1.ini").arg(getpid());
}

// The keys the file's lines could name, as the reader would see them.
QList<QString> candidateKeys(const QByteArray& content) {
    QList<QString> keys;
    for (const QByteArray& line : content.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && keys.size() < 16)
            keys.append(QString::fromUtf8(line.first(equals).trimmed()));
    }
    return keys;
}

QString read(const QString& file, const QString& key) {
    return PrivateProfile::readString(file, kSection, key, QStringLiteral("<none>"), 10240);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.lastIndexOf('\x01');
    const QByteArray content = split >= 0 ? input.first(split) : input;
    QByteArray value = split >= 0 ? input.sliced(split + 1) : QByteArray("v");
    value.removeIf([](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    if (value.isEmpty())
        value = "v";

    const QString file = scratchFile();
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(content);
    }

    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        if (read(file, kKey) != QStringLiteral("<none>") ||
            PrivateProfile::writeString(file, kSection, kKey, QString::fromLatin1(value)))
            std::abort();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly) || in.readAll() != content)
            std::abort();
        QFile::remove(file);
        return 0;
    }

    const QList<QString> keys = candidateKeys(content);
    QList<QString> before;
    for (const QString& key : keys)
        before.append(read(file, key));

    if (!PrivateProfile::writeString(file, kSection, kKey, QString::fromLatin1(value)))
        std::abort();
    if (read(file, kKey) != QString::fromLatin1(value))
        std::abort();
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (keys[i].compare(kKey, Qt::CaseInsensitive) != 0 && read(file, keys[i]) != before[i])
            std::abort();
    QFile::remove(file);
    return 0;
}
