#pragma once

// The strength meter under the password: zxcvbn's verdict and how long an
// offline attack on the chosen method would take, estimated off the UI
// thread as the user types. It holds only the last estimate's numbers, never
// the password.

#include "core/passwordstrength.h"

#include <QObject>
#include <QString>

class StrengthMeter : public QObject {
    Q_OBJECT

public:
    explicit StrengthMeter(QObject* parent = nullptr);

    // The password, or the method, changed. An empty password clears the
    // meter at once; anything else is estimated in the background, one
    // estimate at a time, the latest input next.
    void update(const QString& password, int method, int workFactor, int significantBytes);

    // The short verdict for the note line ("Schwach – erraten in ~3 Std.");
    // empty when there is nothing to say. In the current language.
    QString note() const;
    // The note with what it assumes, for the tool tip and screen readers.
    QString details() const;

signals:
    // A new estimate is shown, or the meter was cleared.
    void changed();

private:
    struct Request {
        QByteArray bytes;
        bool capped = false;
        int method = 0;
        int workFactor = 0;
        quint64 generation = 0;
    };
    struct Shown {
        StrengthEstimate estimate;
        double seconds = 0;
        bool capped = false;
        int method = 0;
        int workFactor = 0;
    };

    void startNext();

    quint64 generation_ = 0;
    bool running_ = false;
    bool hasPending_ = false;
    Request pending_;
    bool hasShown_ = false;
    Shown shown_;
};

// "< 1 Sek.", "~3 Std.", "Jahrhunderten": an attack's duration in the
// note's words; the largest unit that counts at least two of itself.
QString GuessingTimeText(double seconds);
