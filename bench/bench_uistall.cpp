// The UI thread's longest stall while the main window makes a cost-12 bcrypt
// hash: a 1 ms timer ticks from Enter until the result is shown, and the
// largest gap between two ticks (or between Enter and the first tick) is the
// longest time the window could not repaint or take a key. Target: under 16 ms.
#include "mainwindow/frmmain.h"
#include "support/stallwatch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>

namespace {

void BM_UiStallDuringBcrypt(benchmark::State& state) {
    QTemporaryDir settings;
    if (!UseSettings(settings, "[Settings]\nHashMethod=BCRYPT\nBcryptCost=12\n")) {
        state.SkipWithError("cannot write the settings file");
        return;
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
        StallWatch watch([&] {
            if (!result->text().isEmpty())
                loop.quit();
        });
        watch.start();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(password, &enter);
        watch.tickNow(); // Enter itself
        loop.exec();
        state.SetIterationTime(static_cast<double>(watch.elapsedNs()) / 1e9);
        longestStallMs = std::max(longestStallMs, watch.longestStallMs());
        if (!result->text().startsWith(QLatin1String("$2y$12$")))
            state.SkipWithError("no bcrypt hash came back");
        result->clear();
    }
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(BM_UiStallDuringBcrypt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
