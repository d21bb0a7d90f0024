// Any bytes as a language file: reading never fails, every key comes out
// lower-cased and on one line, the first of two same keys wins, and the
// display name is the first "Language|Language" value or the file name.
#include "core/language.h"
#include "core/languagefile.h"
#include "core/programstate.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdlib>
#include <unistd.h>

namespace {

const QString kFileName = QStringLiteral("Fuzz.lng");

QString programFolder() {
    static const QString folder = [] {
        const QString path = QStringLiteral("/tmp/pwforge-fuzz-lang-%1/").arg(getpid());
        QDir().mkpath(path + QStringLiteral("Language"));
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    AppPath = programFolder();
    const QString path = AppPath + QStringLiteral("Language/") + kFileName;
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(bytes);
    }

    QHash<QString, QString> first;
    QString displayName;
    bool named = false;
    ForEachLanguageEntry(DecodeLanguageBytes(bytes), [&](const QString& key, const QString& value) {
        if (key != key.toLower() || key.contains(QLatin1Char('\n')) ||
            key.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            std::abort();
        if (!first.contains(key))
            first.insert(key, value);
        if (!named && key == QLatin1String("language|language")) {
            displayName = value;
            named = true;
        }
        return true;
    });

    if (LoadLanguage(kFileName) != first.size())
        std::abort();
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const QString expected = it.value().isEmpty()           ? QStringLiteral("<default>")
                                 : it.value() == QLatin1String("$$") ? QString()
                                                                     : it.value();
        if (GetText(it.key(), QStringLiteral("<default>")) != expected)
            std::abort();
    }
    if (GetLanguageName(kFileName) != (named ? displayName : QStringLiteral("Fuzz")))
        std::abort();
    return 0;
}
