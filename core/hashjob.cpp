#include "hashjob.h"

#include <QPointer>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace {

std::atomic<int> running{0};

// The result goes through a relay of the receiver's thread that exists until
// it is delivered: the receiver may go at any time, the relay does not.
void deliver(QObject* relay, QPointer<QObject> receiver, std::function<void()> result) {
    QMetaObject::invokeMethod(
        relay,
        [relay, receiver, result = std::move(result)] {
            if (receiver)
                result();
            relay->deleteLater();
        },
        Qt::QueuedConnection);
}

} // namespace

void RunDetachedJob(QObject* receiver, std::function<std::function<void()>()> work) {
    auto* relay = new QObject;
    relay->moveToThread(receiver->thread());
    const QPointer<QObject> guard(receiver);
    ++running;
    // One job object, never copied: the work may hold a password, and a copy
    // would outlive the one the work wipes.
    auto job = std::make_shared<std::function<void()>>([relay, guard, work = std::move(work)] {
        std::function<void()> result = work();
        --running;
        deliver(relay, guard, std::move(result));
    });
    try {
        std::thread([job] { (*job)(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here, slow but never lost.
        (*job)();
    }
}

int RunningHashJobs() {
    return running.load();
}
