// The fit check on a language file with one huge text: the text is quoted cut
// and measured by its beginning, so the check stays quick and small however
// long the text (target: a 30 MB text under 3 s and 400 MB at peak). The
// shipped English file is the yardstick.
#include "core/programstate.h"
#include "langcheck/languagecheck.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

const QString kReference = QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language/English.lng");

// English.lng with the password label's text made `length` characters long
// (0: as shipped).
QString languageFile(const QTemporaryDir& folder, qsizetype length) {
    QFile reference(kReference);
    if (!reference.open(QIODevice::ReadOnly))
        return QString();
    QString content = QString::fromUtf8(reference.readAll());
    if (length > 0)
        content.replace(QRegularExpression(QStringLiteral("(?m)^Main\\|lblPassword=.*$")),
                        QStringLiteral("Main|lblPassword=") + QString(length, QLatin1Char('x')));
    QFile::copy(QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language/English.gif"),
                folder.filePath(QStringLiteral("English.gif")));
    const QString path = folder.filePath(QStringLiteral("bench.lng"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0)
        return QString();
    return path;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_CheckLanguageFile(benchmark::State& state) {
    QTemporaryDir folder;
    AppPath = folder.path() + QLatin1Char('/');
    IniFile = folder.filePath(QStringLiteral("pwforge.ini"));
    qputenv("PWFORGE_REGISTRY", folder.filePath(QStringLiteral("registry")).toUtf8());
    const QString file = languageFile(folder, state.range(0));
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the language file");
        return;
    }
    qsizetype findings = 0;
    for (auto _ : state)
        findings = CheckLanguageFile(file, kReference).size();
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["peak_MB"] = peakMegabytes();
}
// As shipped, then one text of 30 million characters.
BENCHMARK(BM_CheckLanguageFile)
    ->Arg(0)
    ->Arg(30000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
