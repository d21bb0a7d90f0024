/*
 * Turns a QLabel into a hyperlink-like control that emits clicked. This happens on a left-button
 * release inside it, on Space or Enter, and through the accessibility press action. Its
 * accessibility interface comes from a factory that the first LinkLabel registers for the whole
 * process. The caption sets both the text and the accessible name, and the width is refitted when
 * the caption or font changes.
 */
#include "linklabel.h"

#include "ui/designfont.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// Screen readers announce a link and offer to follow it; as a label it would
// be read as plain text that does nothing.
class AccessibleLinkLabel : public QAccessibleWidget {
public:
    explicit AccessibleLinkLabel(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action comes first, ahead of the widget's own actions.
        names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            emit static_cast<LinkLabel*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// Only an exact class-name match gets the link interface, and returning nullptr leaves every other
// widget to Qt's default handling.
QAccessibleInterface* linkLabelAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleLinkLabel(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // A function-local static runs the lambda once, on the first construction, so the factory is
    // installed only once.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkLabelAccessibility);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Plain text keeps an address from being read as markup.
    setTextFormat(Qt::PlainText);
    QFont linkFont = DesignFont();
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 68, 221));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets both Tab and a click give the label focus.
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::setCaption(const QString& text) {
    setText(text);
    setAccessibleName(text);
    fitWidthToText();
}

void LinkLabel::fitWidthToText() {
    resize(sizeHint().width(), height());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the label, so pressing and dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning here keeps QLabel from seeing these keys.
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

// A label draws no focus of its own; without this, Tab would seem to vanish.
void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes the text's width, so the width is fitted again.
    if (event->type() == QEvent::FontChange)
        fitWidthToText();
}
