// Text lookup and language-file loading: a lookup is one hash access, and
// loading stays quick even for a file far beyond any real translation.
#include "core/language.h"
#include "core/programstate.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A translation of `lines` texts in the given encoding, written to a file.
class LanguageFile {
public:
    LanguageFile(int lines, bool legacyCodePage) {
        QByteArray content = legacyCodePage ? "Charset=204\r\n" : "";
        for (int i = 0; i < lines; ++i) {
            content += "Main|control" + QByteArray::number(i) + '=';
            content += legacyCodePage ? QByteArray("\xC7\xE0\xF8\xE8\xF4\xF0") : "Зашифровать";
            content += "\r\n";
        }
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QString path() const { return folder.filePath(QStringLiteral("bench.lng")); }

private:
    QTemporaryDir folder;
};

void BM_GetText(benchmark::State& state) {
    const LanguageFile file(48, false);
    LoadLanguage(file.path());
    const QString keys[] = {QStringLiteral("Main|control7"), QStringLiteral("Main|missing")};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetText(keys[i++ % 2], QStringLiteral("Standard")));
}
BENCHMARK(BM_GetText);

void BM_LoadLanguage(benchmark::State& state) {
    const LanguageFile file(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLanguage(file.path()));
}
// A real translation in UTF-8 and in a legacy code page, and a 20 MB file.
BENCHMARK(BM_LoadLanguage)
    ->Args({48, 0})
    ->Args({48, 1})
    ->Args({500000, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
