// The yardstick for start-up: a Qt 6 program that shows one empty main window,
// or, given an argument, a main window with that text in one label (showing
// any text at all makes Qt load the system's font configuration).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1)
        window.setCentralWidget(new QLabel(QString::fromLocal8Bit(argv[1])));
    window.show();
    return QApplication::exec();
}
