#include "checkedwindows.h"

#include "about/frminfo.h"
#include "core/language.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

// The room a text will have in a control that is still being built
// elsewhere, as its design gives it.
struct PlannedRoom {
    const char* key;
    QSize size;
    enum Kind { Label, WrappedLabel, Button } kind;
    const char* sample = ""; // a typical value for "$%s1$"
};

// A stand-in window with one control per planned text, sized and fonted as
// the real one will be, so the texts can be measured before it exists.
std::unique_ptr<QWidget> standInWindow(const QString& name, const QList<PlannedRoom>& rooms) {
    auto window = std::make_unique<QDialog>();
    window->setObjectName(name);
    window->setFont(DesignFont());
    int y = 0;
    for (const PlannedRoom& room : rooms) {
        const QString key = QLatin1String(room.key);
        const QString text = GetText(key, QString(), QString::fromUtf8(room.sample));
        QWidget* control = nullptr;
        if (room.kind == PlannedRoom::Button) {
            control = new QPushButton(text, window.get());
        } else {
            auto* label = new QLabel(text, window.get());
            label->setWordWrap(room.kind == PlannedRoom::WrappedLabel);
            control = label;
        }
        control->setObjectName(key);
        control->setGeometry(QRect(QPoint(0, y), room.size));
        y += room.size.height();
    }
    ApplyFonts(window.get());
    return window;
}

} // namespace

QList<CheckedWindow> CheckedWindows() {
    return {
        {QStringLiteral("frmMain"), [] { return std::make_unique<frmMain>(); }},
        {QStringLiteral("frmOpt"), [] { return std::make_unique<frmOpt>(); }},
        {QStringLiteral("frmInfo"), [] { return std::make_unique<frmInfo>(); }},
        // The main window's note under the salt: 148 x 25 px, two wrapped lines.
        {QStringLiteral("frmMain notes"),
         [] {
             const QSize note(148, 25);
             return standInWindow(QStringLiteral("frmMain notes"),
                                  {{"Main|noteDesLength", note, PlannedRoom::WrappedLabel},
                                   {"Main|noteDesSplit", note, PlannedRoom::WrappedLabel},
                                   {"Main|noteBcryptLength", note, PlannedRoom::WrappedLabel},
                                   {"Main|noteSaltReplaced", note, PlannedRoom::WrappedLabel}});
         }},
        // The password check dialog: one-line labels of 360 px, buttons as
        // in the other dialogs.
        {QStringLiteral("frmCheck"),
         [] {
             const QSize line(360, 16);
             const QSize button(91, 25);
             const char* kLongMethod = "Apache MD5 ($apr1$)";
             return standInWindow(QStringLiteral("frmCheck"),
                                  {{"Check|lblHash", line, PlannedRoom::Label},
                                   {"Check|lblPassword", line, PlannedRoom::Label},
                                   {"Check|cmdCheck", button, PlannedRoom::Button},
                                   {"Check|cmdClose", button, PlannedRoom::Button},
                                   {"Check|msgMatch", line, PlannedRoom::Label},
                                   {"Check|msgNoMatch", line, PlannedRoom::Label},
                                   {"Check|msgMethod", line, PlannedRoom::Label, kLongMethod},
                                   {"Check|msgUser", line, PlannedRoom::Label, "webmaster-backup"},
                                   {"Check|msgWeak", line, PlannedRoom::Label, kLongMethod},
                                   {"Check|msgMalformed", line, PlannedRoom::Label},
                                   {"Check|msgUnknown", line, PlannedRoom::Label},
                                   {"Check|msgEmpty", line, PlannedRoom::Label}});
         }},
    };
}

QList<PlannedMenuItem> PlannedMenuItems() {
    const QString tools = QStringLiteral("mnuExtras");
    const QString method = QStringLiteral("mnuExtrasMethod");
    return {
        {tools, QStringLiteral("Main|mnuExtrasMethod")},
        {tools, QStringLiteral("Main|mnuExtrasCheck")},
        {method, QStringLiteral("Main|mnuMethodDES")},
        {method, QStringLiteral("Main|mnuMethodAPR1")},
        {method, QStringLiteral("Main|mnuMethodBcrypt")},
        {method, QStringLiteral("Main|mnuMethodSHA256")},
        {method, QStringLiteral("Main|mnuMethodSHA512")},
        {method, QStringLiteral("Main|mnuMethodYescrypt")},
    };
}
