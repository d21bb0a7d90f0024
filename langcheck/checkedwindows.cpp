#include "checkedwindows.h"

#include "about/frminfo.h"
#include "check/frmcheck.h"
#include "core/language.h"
#include "filewindow/frmfileuser.h"
#include "filewindow/frmpasswordfile.h"
#include "generator/frmgenerate.h"
#include "workfactor/frmworkfactor.h"
#include "mainwindow/frmmain.h"
#include "settings/frmopt.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>

namespace {

// The room of a text that a window shows only in some states, one text at a
// time (the main window's notes, the check dialog's verdicts), as its
// design gives it.
struct TextRoom {
    const char* key;
    QSize size;
    enum Kind { Label, WrappedLabel } kind;
    const char* sample = ""; // a typical value for "$%s1$"
};

// A stand-in window with one control per such text, sized and fonted as the
// real control, so that every text is measured, not only those of the state
// the window opens in.
std::unique_ptr<QWidget> standInWindow(const QString& name, const QList<TextRoom>& rooms) {
    auto window = std::make_unique<QDialog>();
    window->setObjectName(name);
    window->setFont(DesignFont());
    int y = 0;
    for (const TextRoom& room : rooms) {
        const QString key = QLatin1String(room.key);
        const QString text = GetText(key, QString(), QString::fromUtf8(room.sample));
        auto* label = new QLabel(text, window.get());
        label->setWordWrap(room.kind == TextRoom::WrappedLabel);
        label->setObjectName(key);
        label->setGeometry(QRect(QPoint(0, y), room.size));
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
        // Only its texts are measured: it never checks a password here.
        {QStringLiteral("frmCheck"), [] { return std::make_unique<frmCheck>(HashExports{}); }},
        // Laid out as it opens: its controls grow with their texts up to the
        // window's size.
        {QStringLiteral("frmPasswordFile"),
         [] {
             auto window =
                 std::make_unique<frmPasswordFile>(HashExports{}, [] { return HashChoice{}; });
             window->layout()->activate();
             return window;
         }},
        // Both ways a password is asked for: typed twice behind stars, once in the clear.
        {QStringLiteral("frmFileUser"),
         [] {
             return std::make_unique<frmFileUser>(HashExports{}, frmFileUser::Mode::Add,
                                                  HashChoice{}, frmFileUser::UserCheck{});
         }},
        {QStringLiteral("frmFileUser shown password"),
         [] {
             HashChoice shown;
             shown.hidePassword = false;
             return std::make_unique<frmFileUser>(HashExports{}, frmFileUser::Mode::SetPassword,
                                                  shown, frmFileUser::UserCheck{},
                                                  QByteArrayLiteral("webmaster-backup"));
         }},
        {QStringLiteral("frmGenerate"), [] { return std::make_unique<frmGenerate>(); }},
        // The generator's count label for random characters (the words' one shows first).
        {QStringLiteral("frmGenerate count"),
         [] {
             return standInWindow(QStringLiteral("frmGenerate count"),
                                  {{"Generate|lblLength", QSize(180, 16), TextRoom::Label}});
         }},
        {QStringLiteral("frmWorkFactor"), [] { return std::make_unique<frmWorkFactor>(); }},
        // Shown beside each value until its time is measured.
        {QStringLiteral("frmWorkFactor measuring"),
         [] {
             return standInWindow(QStringLiteral("frmWorkFactor measuring"),
                                  {{"Work|msgMeasuring", QSize(88, 16), TextRoom::Label}});
         }},
        // The main window's note under the salt: 148 x 25 px, two wrapped lines.
        {QStringLiteral("frmMain notes"),
         [] {
             const QSize note(148, 25);
             return standInWindow(QStringLiteral("frmMain notes"),
                                  {{"Main|noteDesLength", note, TextRoom::WrappedLabel},
                                   {"Main|noteDesSplit", note, TextRoom::WrappedLabel},
                                   {"Main|noteBcryptLength", note, TextRoom::WrappedLabel},
                                   {"Main|noteSaltReplaced", note, TextRoom::WrappedLabel}});
         }},
        // The check dialog's verdicts: each one line of its 362 px result.
        {QStringLiteral("frmCheck verdicts"),
         [] {
             const QSize line(362, 16);
             const char* kLongMethod = "Apache MD5 ($apr1$)";
             return standInWindow(QStringLiteral("frmCheck verdicts"),
                                  {{"Check|msgMatch", line, TextRoom::Label},
                                   {"Check|msgNoMatch", line, TextRoom::Label},
                                   {"Check|msgMethod", line, TextRoom::Label, kLongMethod},
                                   {"Check|msgUser", line, TextRoom::Label, "webmaster-backup"},
                                   {"Check|msgWeak", line, TextRoom::Label, kLongMethod},
                                   {"Check|msgMalformed", line, TextRoom::Label},
                                   {"Check|msgUnknown", line, TextRoom::Label},
                                   {"Check|msgEmpty", line, TextRoom::Label},
                                   {"Main|ttNotReadBy", QSize(362, 32), TextRoom::WrappedLabel,
                                    "Apache httpd (Windows), nginx (musl), Caddy, Traefik"}});
         }},
    };
}
