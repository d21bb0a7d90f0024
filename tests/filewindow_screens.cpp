// Pictures of the password-file window for the README, taken from the X
// server's screen as a person would see it (run under xvfb-run):
//   filewindow_screens <language file or Intern> <password file> <picture.png> [changed]
// shows the main window and the file window with the file; "changed" deletes
// the first user, lets another program change the file and saves, so the
// picture shows the changed-on-disk message.
#include "core/language.h"
#include "core/programstate.h"
#include "filewindow/frmpasswordfile.h"
#include "mainwindow/frmmain.h"
#include "ui/programstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableView>

#include <cstdio>

namespace {

// Clicks the button of the message box now showing whose text, without its
// "&", starts with `caption`.
void answer(const QString& caption) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    for (QAbstractButton* button : box->buttons())
        if (button->text().remove(QLatin1Char('&')).startsWith(caption))
            button->click();
}

bool saveScreen(const QRect& area, const QString& picture) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(picture, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: filewindow_screens <language> <password file> <picture.png> [changed]\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle(QStringLiteral("Fusion")));
    QTemporaryDir settings;
    AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
    IniFile = settings.filePath(QStringLiteral("pwforge.ini"));
    QFile ini(IniFile);
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Settings]\nHashMethod=BCRYPT\nLanguage=" + QByteArray(argv[1]) + "\n");
    ini.close();
    Settings.Language = QString::fromLocal8Bit(argv[1]);
    LoadLanguage(Settings.Language);

    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString picture = QString::fromLocal8Bit(argv[3]);
    const bool changed = argc > 4 && qstrcmp(argv[4], "changed") == 0;

    frmMain main;
    main.show();
    auto* open = main.findChild<QAction*>(QStringLiteral("mnuFileOpen"));
    int status = 1;
    QTimer::singleShot(300, [&] {
        // The menu makes the window; its file dialog is closed at once and
        // the file handed over as the dialog would.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        open->trigger();
        auto* window = main.findChild<frmPasswordFile*>();
        if (!window || !window->openFile(path)) {
            QCoreApplication::exit(1);
            return;
        }
        window->move(40, 40);
        auto* view = window->findChild<QTableView*>(QStringLiteral("lstUsers"));
        view->selectRow(1);
        if (!changed) {
            QTimer::singleShot(800, [&, window] {
                status = saveScreen(window->frameGeometry(), picture) ? 0 : 1;
                window->close();
                QCoreApplication::exit(status);
            });
            return;
        }
        const QString remove =
            GetText(QStringLiteral("File|cmdDelete"), QStringLiteral("&Löschen"));
        QTimer::singleShot(200, [remove] { answer(QString(remove).remove(QLatin1Char('&'))); });
        window->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return;
        file.write("yann:$apr1$LkC8LO7j$axIE1UMwmLO20qQwShXOb0\n");
        file.close();
        QTimer::singleShot(800, [&, window] {
            auto* box = QApplication::activeModalWidget();
            status = box && saveScreen(window->frameGeometry().united(box->frameGeometry()),
                                       picture)
                         ? 0
                         : 1;
            if (box)
                box->close();
            window->hide();
            QCoreApplication::exit(status);
        });
        window->save();
    });
    return QApplication::exec();
}
