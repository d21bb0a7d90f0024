#include "frmmain.h"

#include "core/productinfo.h"
#include "core/startup.h"
#include "platform/processstart.h"
#include "ui/visualstyle.h"

#include <QApplication>

// Start-up: settle the program folder, settings, styles and language, then
// show the main window; the program lives as long as it does.
static int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(ProductInfo::versionText());
    const QString executable = QCoreApplication::applicationFilePath();
    if (!PrepareStart(executable, [&executable] { return StartExecutable(executable); }))
        return 0;
    ApplyVisualStyle();

    frmMain window;
    window.show();
    return QApplication::exec();
}

int main(int argc, char** argv) {
    return Main(argc, argv);
}
