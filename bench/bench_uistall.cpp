// The UI thread's longest stall while the main window makes a cost-12 bcrypt
// hash: a 1 ms timer ticks from Enter until the result is shown, and the
// largest gap between two ticks (or between Enter and the first tick) is the
// longest time the window could not repaint or take a key. Target: under 16 ms.
#include "core/programstate.h"
#include "mainwindow/frmmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

void BM_UiStallDuringBcrypt(benchmark::State& state) {
    QTemporaryDir settings;
    AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR "/");
    IniFile = settings.filePath(QStringLiteral("pwforge.ini"));
    {
        QFile file(IniFile);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the settings file");
            return;
        }
        file.write("[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n");
    }
    frmMain window;
    window.show();
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    auto* result = window.findChild<QLineEdit*>(QStringLiteral("txtEncrypted"));
    QCoreApplication::processEvents();

    double longestStallMs = 0;
    for (auto _ : state) {
        password->setText(QStringLiteral("correct horse battery staple"));
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
            if (!result->text().isEmpty())
                loop.quit();
        });
        clock.start();
        ticker.start();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(password, &enter);
        longest = std::max(longest, clock.nsecsElapsed()); // Enter itself
        lastTick = clock.nsecsElapsed();
        loop.exec();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        longestStallMs = std::max(longestStallMs, static_cast<double>(longest) / 1e6);
        if (!result->text().startsWith(QLatin1String("$2y$12$")))
            state.SkipWithError("no bcrypt hash came back");
        result->clear();
    }
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(BM_UiStallDuringBcrypt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
