#include "programwindow.h"

#include "frmmain.h"

#include "core/hashjob.h"
#include "platform/terminationsignals.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

int RunMainWindow(const std::function<void(frmMain&)>& shown) {
    frmMain window;
    // A request to end from outside (kill, Ctrl+C, the end of the desktop
    // session) closes the window as the user would, so its settings are saved.
    const auto closeWindow = [&window] {
        if (window.isVisible())
            window.close();
    };
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, qApp,
                     [&closeWindow] {
                         closeWindow();
                         // Also leaves any dialog's own event loop.
                         QCoreApplication::quit();
                     });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [&closeWindow](QSessionManager&) { closeWindow(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, closeWindow);

    window.show();
    if (shown)
        shown(window);
    const int status = QApplication::exec();
    // A hash still running cannot be stopped, and nothing waits for its
    // result any more: the window has closed and saved its settings. Its
    // thread would keep the process's libraries in use while they are
    // unloaded on the way out; ending at once leaves nothing behind.
    if (RunningHashJobs() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
