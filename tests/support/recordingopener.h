#pragma once

#include "platform/shellopen.h"

#include <QStringList>

// Stands in for the desktop while it lives: records every address handed
// over, in its encoded form, and answers as `accepts` says.
class RecordingOpener {
public:
    explicit RecordingOpener(bool accepts = true) {
        previous = ReplaceDesktopOpener([this, accepts](const QUrl& address) {
            handed.append(QString::fromLatin1(address.toEncoded()));
            return accepts;
        });
    }
    ~RecordingOpener() { ReplaceDesktopOpener(previous); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    QStringList handed;

private:
    DesktopOpener previous;
};
