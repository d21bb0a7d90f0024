#include "linklabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSizeF(8.25);
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 68, 221));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setCaption(const QString& text) {
    setText(text);
    fitWidthToText();
}

void LinkLabel::fitWidthToText() {
    resize(sizeHint().width(), height());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitWidthToText();
}
