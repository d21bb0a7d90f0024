/*
 * Finds the UI thread's longest stall. A 1 ms precise timer calls tickNow, which compares
 * wall-clock time and the thread's CPU time against the previous tick and keeps the largest gap of
 * each. start resets both baselines and must come before any tick. The maxima are not reset by
 * start, so they carry over if start is called again.
 */
#include "stallwatch.h"

#include "core/programstate.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

namespace {

// CPU time of the calling thread.
qint64 threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

StallWatch::StallWatch(std::function<void()> onTick) {
    ticker_.setInterval(1);
    ticker_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker_, &QTimer::timeout, [this, onTick = std::move(onTick)] {
        // Counting first means the last gap is recorded even when onTick ends the loop.
        tickNow();
        if (onTick)
            onTick();
    });
}

void StallWatch::start() {
    clock_.start();
    lastTick_ = 0;
    lastTickCpu_ = threadNanoseconds();
    ticker_.start();
}

void StallWatch::tickNow() {
    const qint64 now = clock_.nsecsElapsed();
    const qint64 cpu = threadNanoseconds();
    longest_ = std::max(longest_, now - lastTick_);
    longestBusy_ = std::max(longestBusy_, cpu - lastTickCpu_);
    lastTick_ = now;
    lastTickCpu_ = cpu;
}

bool UseSettings(const QTemporaryDir& folder, const QByteArray& content) {
    AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR "/");
    IniFile = folder.filePath(QStringLiteral("pwforge.ini"));
    QFile file(IniFile);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
