#include "programwindow.h"

#include "core/productinfo.h"
#include "core/startup.h"
#include "platform/executablepath.h"
#include "platform/processstart.h"
#include "ui/visualstyle.h"

#include <QApplication>

#include <cstdio>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(ProductInfo::versionText());
    if (!PrepareStart(*executable, [&executable] { return StartExecutable(*executable); }))
        return 0;
    ApplyVisualStyle();

    return RunMainWindow();
}

int main(int argc, char** argv) {
    return Main(argc, argv);
}
