/*
 * Shows a modal critical message box on the stack and waits until the user closes it.
 */
#include "criticalmessage.h"

#include <QMessageBox>

void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
