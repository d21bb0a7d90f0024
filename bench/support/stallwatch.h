#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QTemporaryDir;

// The UI thread's longest stall: a 1 ms timer ticks while the benchmark's
// event loop runs, and the largest gap between two ticks is the longest time
// the window could not repaint or take the next key. The UI thread's own CPU
// time in its longest busy stretch is kept too: other processes on a busy
// machine can stretch a gap, not that.
class StallWatch {
public:
    // `onTick` runs after each tick is counted (to end the loop, say).
    explicit StallWatch(std::function<void()> onTick = {});

    void start();
    // Counts the time since the last tick as a gap, for work done outside
    // the event loop (a key sent directly), and starts the next gap now.
    void tickNow();

    qint64 elapsedNs() const { return clock_.nsecsElapsed(); }
    double longestStallMs() const { return static_cast<double>(longest_) / 1e6; }
    double longestBusyMs() const { return static_cast<double>(longestBusy_) / 1e6; }

private:
    QElapsedTimer clock_;
    QTimer ticker_;
    qint64 lastTick_ = 0;
    qint64 lastTickCpu_ = 0;
    qint64 longest_ = 0;
    qint64 longestBusy_ = 0;
};

// Points the program at a settings file of `content` in `folder`; false when
// it cannot be written.
bool UseSettings(const QTemporaryDir& folder, const QByteArray& content);
