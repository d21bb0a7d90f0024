// The yardstick for start-up: a plain Qt 6 program that shows the controls of
// Pwforge's main window (a menu bar, three labels, three text boxes, a check
// box and two buttons) in a window of the same size, and nothing else: no
// settings, no language file, no style of its own, no icon.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Datei", "E&xtras", "&?"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Info"));

    auto* client = new QWidget;
    client->setFixedSize(409, 124);
    const auto place = [client](QWidget* control, int x, int y, int width, int height) {
        control->setParent(client);
        control->setGeometry(x, y, width, height);
    };
    place(new QLabel(QStringLiteral("Passwort (Klartext):")), 9, 12, 148, 16);
    place(new QLineEdit, 162, 9, 238, 19);
    place(new QLabel(QStringLiteral("Salt-Wert (optional):")), 9, 33, 148, 16);
    place(new QLineEdit, 162, 30, 40, 19);
    place(new QCheckBox(QStringLiteral("Passwort verbergen")), 216, 30, 184, 19);
    place(new QLabel(QStringLiteral("Passwort (verschlüsselt):")), 9, 60, 148, 16);
    place(new QLineEdit, 162, 57, 238, 19);
    place(new QPushButton(QStringLiteral("Verschlüsseln")), 162, 90, 112, 25);
    place(new QPushButton(QStringLiteral("Beenden")), 288, 90, 112, 25);
    window.setCentralWidget(client);
    window.setFixedSize(409, 124 + window.menuBar()->sizeHint().height());

    window.show();
    return QApplication::exec();
}
