#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>

class QFileDialog;
class QWidget;

// While it lives, hands every modal window that comes up to `handle`, which
// must close it (accept, reject or a click on one of its buttons). Modal
// windows run their own event loop, so the test's code can only reach them
// from a timer like this one.
class ModalHandler {
public:
    explicit ModalHandler(std::function<void(QWidget*)> handle);

private:
    QTimer poll_;
};

// What a message box showed.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool shown = false;
    Qt::TextFormat textFormat = Qt::AutoText;
};

// While it lives, accepts every message box that comes up and keeps what the
// last one showed.
class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    ShownMessage message;

private:
    ModalHandler handler_;
};

// Runs `act` inside the application's event loop and returns the loop's exit
// status once something ends the application. After five seconds the loop
// ends with -99.
int RunUntilExit(const std::function<void()>& act);

// Picks `path` in an open file dialog and closes it as accepted. Qt's dialog
// ignores a chosen name while its name box has the keyboard focus, and
// whether it has it by then depends on when the window became active, so
// the focus is taken away first.
void ChooseInFileDialog(QFileDialog* dialog, const QString& path);
