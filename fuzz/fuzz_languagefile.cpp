// Any bytes as a language file, fed from memory: decoding never fails, every
// key comes out lower-cased and on one line, the first of two same keys wins,
// and the display name is the first "Language|Language" value or the file
// name.
#include "core/language.h"
#include "core/languagefile.h"

#include <QHash>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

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

    if (LoadLanguageFromBytes(bytes) != first.size())
        std::abort();
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const QString expected = it.value().isEmpty()           ? QStringLiteral("<default>")
                                 : it.value() == QLatin1String("$$") ? QString()
                                                                     : it.value();
        if (GetText(it.key(), QStringLiteral("<default>")) != expected)
            std::abort();
    }
    const QString path = QStringLiteral("/nowhere/Language/Fuzz.lng");
    if (LanguageNameFromBytes(bytes, true, path) != (named ? displayName : QStringLiteral("Fuzz")))
        std::abort();
    if (LanguageNameFromBytes(bytes, false, path) != (named ? displayName : QString()))
        std::abort();
    return 0;
}
