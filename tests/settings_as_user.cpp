// Run by test_settings_location as another user: reads and writes the
// settings as the program does and reports what it saw on standard output.
//   settings_as_user <executable path> read
//   settings_as_user <executable path> window   (toggles "hide password" in
//                                                the main window and closes it)
//   settings_as_user <executable path> style    (the widget style start-up picks)
//   settings_as_user <executable path> options  (in the settings dialog: styles
//                                                off, the browser entry on for
//                                                all users, OK; then whether the
//                                                manifest is still there)
#include "core/manifest.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "ui/visualstyle.h"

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
    QTextStream out(stdout);
    if (args[2] == QLatin1String("read")) {
        out << "HidePassword=" << ReadSetting(SettingKeys::HidePassword) << '\n'
            << "Language=" << ReadSetting(SettingKeys::Language) << '\n';
        return 0;
    }
    if (args[2] == QLatin1String("style")) {
        Settings.UseStyleXP = ReadSetting(SettingKeys::UseStyleXP) != QLatin1String("0");
        out << "style=" << VisualStyleName() << '\n';
        return 0;
    }
    if (args[2] == QLatin1String("window")) {
        frmMain window;
        window.show();
        auto* hide = window.findChild<QCheckBox*>(QStringLiteral("chkHidePwd"));
        if (!hide)
            return 3;
        out << "shown=" << (hide->isChecked() ? 1 : 0) << '\n';
        hide->click();
        window.close();
        return 0;
    }
    if (args[2] == QLatin1String("options")) {
        Settings.UseStyleXP = ReadSetting(SettingKeys::UseStyleXP) != QLatin1String("0");
        frmOpt dialog;
        auto* styles = dialog.findChild<QCheckBox*>(QStringLiteral("chkStyleXP"));
        auto* entry = dialog.findChild<QCheckBox*>(QStringLiteral("chkIEIntActive"));
        auto* allUsers = dialog.findChild<QRadioButton*>(QStringLiteral("optUser_1"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        if (!styles || !entry || !allUsers || !ok)
            return 3;
        styles->setChecked(false);
        entry->setChecked(true);
        allUsers->setChecked(true);
        ok->click();
        out << "manifest=" << (FileExists(ManifestPath()) ? 1 : 0) << '\n';
        return 0;
    }
    return 2;
}
