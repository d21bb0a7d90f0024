#pragma once

// Hashing and checking off the UI thread, each job on a thread of its own.
// A job cannot be stopped (crypt has no way to be interrupted), but nothing
// ever waits for it: a caller that no longer wants the result simply ignores
// it, a new job never queues behind an old one (a shared pool of two threads
// would be full with two abandoned jobs), and the process may end while one
// runs.

#include <QObject>

#include <functional>
#include <utility>

// Runs `work` on a new thread; what it returns is called on `receiver`'s
// thread, unless `receiver` is gone by then.
void RunDetachedJob(QObject* receiver, std::function<std::function<void()>()> work);

// `done(work())`, with `work` off the calling thread and `done` back on
// `receiver`'s thread.
template <typename Work, typename Done> void RunHashJob(QObject* receiver, Work work, Done done) {
    RunDetachedJob(receiver, [work = std::move(work), done = std::move(done)]() mutable {
        return std::function<void()>(
            [done, result = work()]() mutable { done(std::move(result)); });
    });
}

// How many jobs are still computing (abandoned ones included).
int RunningHashJobs();
