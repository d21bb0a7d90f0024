#include "textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace {

// Room without a limit, for measuring a line that is not wrapped.
constexpr int kUnlimited = 1 << 20;

// A font's height ends with a row of spacing below the descenders; the
// designs count on it being cut from the last line (two 13 px lines in a
// 25 px note).
constexpr int kClippableSpacing = 1;

QString withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text[i]);
    }
    return shown;
}

QString describe(QSize needed, QSize room) {
    return QStringLiteral("needs %1 x %2 px, has %3 x %4 px")
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

QString problemInRoom(const QFontMetrics& metrics, const QString& text, const QRect& room,
                      bool wordWrap) {
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    const QSize needed =
        metrics
            .boundingRect(QRect(0, 0, wordWrap ? room.width() : kUnlimited, kUnlimited), flags,
                          text)
            .size();
    if (needed.width() <= room.width() && needed.height() - kClippableSpacing <= room.height())
        return QString();
    return describe(needed, room.size());
}

QString labelProblem(const QLabel* label) {
    const QString text = label->buddy() ? withoutMnemonic(label->text()) : label->text();
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    return problemInRoom(label->fontMetrics(), text, room, label->wordWrap());
}

// The room a button's style leaves for its caption.
QString buttonProblem(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return problemInRoom(button->fontMetrics(), withoutMnemonic(button->text()), room, false);
}

// The title must end before the frame's right edge, as far from it as the
// style sets it off the left edge, and must not reach into the controls
// inside the frame.
QString groupBoxProblem(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QSize needed = box->fontMetrics().size(Qt::TextShowMnemonic, box->title());
    int top = box->height();
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        top = qMin(top, child->y());
    const QSize room(box->width() - 2 * qMax(0, label.left()), top);
    if (needed.width() <= room.width() &&
        label.top() + needed.height() - kClippableSpacing <= room.height())
        return QString();
    return describe(QSize(needed.width(), label.top() + needed.height()), room);
}

} // namespace

QString TextFitProblem(const QWidget* control) {
    if (ShownText(control).isEmpty())
        return QString();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return labelProblem(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonProblem(button);
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return groupBoxProblem(box);
    return QString();
}

QString ShownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() ? withoutMnemonic(label->text()) : label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return withoutMnemonic(button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return withoutMnemonic(box->title());
    return QString();
}
