// Run by test_settings_dialog as an ordinary user: opens the settings dialog
// of the program at <executable path>, turns the browser entry on for the
// current user (CU) or all users (LM), presses OK and reports on standard
// output the text of the message box that came up, if any.
//   settings_dialog_as_user <executable path> CU|LM
#include "core/programstate.h"
#include "settings/frmopt.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    SetProgramPaths(args[1]);
    frmOpt dialog;
    dialog.show();
    auto* active = dialog.findChild<QCheckBox*>(QStringLiteral("chkIEIntActive"));
    auto* location = dialog.findChild<QRadioButton*>(
        args[2] == QLatin1String("CU") ? QStringLiteral("optUser_0") : QStringLiteral("optUser_1"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
    if (!active || !location || !ok || active->isChecked())
        return 3;
    active->click();
    location->click();
    MessageBoxCatcher catcher;
    ok->click();
    QTextStream(stdout) << "message=" << (catcher.message.shown ? catcher.message.text : QString())
                        << '\n';
    return dialog.isVisible() ? 4 : 0;
}
