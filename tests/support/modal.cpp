/*
 * Helpers for driving modal windows from tests. A 10 ms timer passes the active modal widget to a
 * callback. The message box catcher uses it to record and accept each box. RunUntilExit starts an
 * action inside the event loop and ends the loop after five seconds.
 */
#include "modal.h"

#include <QApplication>
#include <QFileDialog>

ModalHandler::ModalHandler(std::function<void(QWidget*)> handle) {
    QObject::connect(&poll_, &QTimer::timeout, [handle = std::move(handle)] {
        if (QWidget* modal = QApplication::activeModalWidget())
            handle(modal);
    });
    poll_.start(10);
}

MessageBoxCatcher::MessageBoxCatcher()
    : handler_([this](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (!box)
              return;
          message = {box->windowTitle(), box->text(), box->icon(), true, box->textFormat()};
          box->accept();
      }) {}

int RunUntilExit(const std::function<void()>& act) {
    QTimer::singleShot(0, act);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(-99); });
    return QCoreApplication::exec();
}

void ChooseInFileDialog(QFileDialog* dialog, const QString& path) {
    if (QWidget* focused = dialog->focusWidget())
        focused->clearFocus();
    dialog->selectFile(path);
    // done() is called through the QDialog base, which ends the dialog's loop with Accepted.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
}
