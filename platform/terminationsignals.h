#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into
// a Qt signal delivered by the event loop, so that the program ends the way
// it ends on every other occasion (windows closed, settings saved) instead of
// dying on the spot. A signal handler may do almost nothing; it writes one
// byte to a pipe, and the notifier on the pipe's other end does the rest.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
};
