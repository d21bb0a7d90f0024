#include "frmmain.h"

#include "core/productinfo.h"
#include "core/startup.h"
#include "platform/executablepath.h"
#include "platform/processstart.h"
#include "platform/terminationsignals.h"
#include "ui/visualstyle.h"

#include <QApplication>
#include <QSessionManager>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// Start-up: settle the program folder, settings, styles and language, then
// show the main window; the program lives as long as it does.
static int Main(int argc, char** argv) {
    // Every file the program uses sits beside the executable; without its
    // folder, any other folder would be a guess (once it was "/").
    const std::optional<QString> executable = RunningExecutablePath();
    if (!executable) {
        std::fputs("pwforge: cannot tell which folder the program was started from "
                   "(/proc/self/exe cannot be read); ending.\n",
                   stderr);
        return 2;
    }

    // A file size limit hit while saving a password file ends in a message,
    // not in the end of the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(ProductInfo::versionText());
    if (!PrepareStart(*executable, [&executable] { return StartExecutable(*executable); }))
        return 0;
    ApplyVisualStyle();

    frmMain window;
    // A request to end from outside (kill, Ctrl+C, the end of the desktop
    // session) closes the window as the user would, so its settings are saved.
    const auto closeWindow = [&window] {
        if (window.isVisible())
            window.close();
    };
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &app,
                     [&closeWindow] {
                         closeWindow();
                         // Also leaves any dialog's own event loop.
                         QCoreApplication::quit();
                     });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&closeWindow](QSessionManager&) { closeWindow(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, closeWindow);

    window.show();
    const int status = QApplication::exec();
    // A hash still running cannot be stopped, and nothing waits for its
    // result any more: the window has closed and saved its settings. The
    // application would wait for it on its way out (bcrypt at its highest
    // cost takes days) and leave an invisible process behind.
    if (QThreadPool::globalInstance()->activeThreadCount() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

int main(int argc, char** argv) {
    return Main(argc, argv);
}
