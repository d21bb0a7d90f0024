// The UI thread's longest stall while a 1,000-character password is typed
// with the strength meter on: a typist timer sends one key every 2 ms into
// the password box, a 1 ms timer ticks alongside, and the largest gap between
// two ticks is the longest time the window could not repaint or take the next
// key (target: under 16 ms); longest_busy_ms is the UI thread's own CPU time
// in that gap, which other processes on a busy machine cannot inflate, and
// longest_key_ms the longest handling of one key. The estimate itself runs
// off the UI thread; the inputs include zxcvbn's slowest kind (repeated digits).
#include "mainwindow/frmmain.h"
#include "support/stallwatch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

QString passwordOfKind(int kind) {
    constexpr int kLength = 1000;
    QString text;
    for (int i = 0; i < kLength; ++i) {
        switch (kind) {
        case 0: // random printable ASCII
            text += QChar(0x21 + static_cast<int>(QRandomGenerator::global()->bounded(94)));
            break;
        case 1: // repeated digits, zxcvbn's slowest input
            text += QLatin1Char(i % 2 ? '2' : '1');
            break;
        default: // non-ASCII letters
            text += QChar(0x00e4 + i % 20);
            break;
        }
    }
    return text;
}

void BM_UiStallWhileTyping(benchmark::State& state) {
    QTemporaryDir settings;
    if (!UseSettings(settings, "[Settings]\nHashMethod=SHA512\n")) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    frmMain window;
    window.show();
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QCoreApplication::processEvents();
    const QString typed = passwordOfKind(static_cast<int>(state.range(0)));

    double longestStallMs = 0;
    double longestKeyMs = 0;
    double longestBusyMs = 0;
    for (auto _ : state) {
        password->clear();
        QEventLoop loop;
        StallWatch watch;
        qint64 longestKey = 0;
        int next = 0;
        QTimer typist;
        typist.setInterval(2);
        typist.setTimerType(Qt::PreciseTimer);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (next == typed.size()) {
                // Typed: let the last estimates come back, then stop.
                QTimer::singleShot(300, &loop, &QEventLoop::quit);
                typist.stop();
                return;
            }
            QElapsedTimer clock;
            clock.start();
            const QString key(typed.at(next++));
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
            QCoreApplication::sendEvent(password, &press);
            QCoreApplication::sendEvent(password, &release);
            longestKey = std::max(longestKey, clock.nsecsElapsed());
        });
        watch.start();
        typist.start();
        loop.exec();
        state.SetIterationTime(static_cast<double>(watch.elapsedNs()) / 1e9);
        longestStallMs = std::max(longestStallMs, watch.longestStallMs());
        longestKeyMs = std::max(longestKeyMs, static_cast<double>(longestKey) / 1e6);
        longestBusyMs = std::max(longestBusyMs, watch.longestBusyMs());
        if (password->text() != typed || password->accessibleDescription().isEmpty())
            state.SkipWithError("the password or its verdict did not arrive");
    }
    state.counters["longest_stall_ms"] = longestStallMs;
    state.counters["longest_key_ms"] = longestKeyMs;
    state.counters["longest_busy_ms"] = longestBusyMs;
}
BENCHMARK(BM_UiStallWhileTyping)
    ->ArgName("kind") // 0 random ASCII, 1 repeated digits, 2 non-ASCII
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
