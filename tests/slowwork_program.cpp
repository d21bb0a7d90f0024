// The program's main window as pwforge runs it (signals, ending), started by
// test_slow_work: it sets off a costly hash ("hash") or check ("check") the
// way a user would, says "running" on standard output once that works off
// the UI thread, and "painted" for each repaint of the window in front that a
// 20 ms timer asks for.
//   slowwork_program <settings file> hash|check
#include "core/hashjob.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <unistd.h>

namespace {

void say(const char* line) {
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, strlen(line));
}

// Prints "painted" for the first paint after each request for one.
class PaintWatch : public QObject {
public:
    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (asked && event->type() == QEvent::Paint && watched->isWidgetType()) {
            asked = false;
            say("painted\n");
        }
        return false;
    }
};

const QString kCostlyBcrypt = QStringLiteral("$2y$17$") + QString(53, QLatin1Char('A'));

void startCheck() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog)
        return;
    dialog->findChild<QLineEdit*>(QStringLiteral("txtHash"))->setText(kCostlyBcrypt);
    dialog->findChild<QLineEdit*>(QStringLiteral("txtCheckPassword"))
        ->setText(QStringLiteral("pw"));
    dialog->findChild<QAbstractButton*>(QStringLiteral("cmdCheck"))->click();
}

void startHash(frmMain& window) {
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    password->setText(QStringLiteral("geheim"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(password, &enter);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
    IniFile = QString::fromLocal8Bit(argv[1]);
    const bool check = qstrcmp(argv[2], "check") == 0;

    PaintWatch paints;
    app.installEventFilter(&paints);
    QTimer ticks;
    bool running = false;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!running && RunningHashJobs() > 0) {
            running = true;
            say("running\n");
        }
        QWidget* front = QApplication::activeModalWidget();
        if (!front)
            front = QApplication::activeWindow();
        if (running && front) {
            paints.asked = true;
            front->update();
        }
    });
    ticks.start(20);

    return RunMainWindow([check](frmMain& window) {
        if (!check) {
            QTimer::singleShot(0, &window, [&window] { startHash(window); });
            return;
        }
        // The dialog is modal: it is reached from a timer of its own loop.
        QTimer::singleShot(100, &window, startCheck);
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QAction*>(QStringLiteral("mnuExtrasCheck"))->trigger();
        });
    });
}
