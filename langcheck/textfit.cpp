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

// Laying out megabytes of text takes seconds and gigabytes. A longer text
// never needs less room, so the beginning of a long one is measured first:
// when that does not fit, neither does the whole.
constexpr qsizetype kMeasuredFirst = 4096;

bool fitsIn(QSize needed, QSize room) {
    return needed.width() <= room.width() && needed.height() - kClippableSpacing <= room.height();
}

QString withoutMnemonic(const QString& text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text[i]);
    }
    return shown;
}

QString describe(QSize needed, QSize room, bool ofBeginning) {
    return QStringLiteral("needs %1%2 x %3 px, has %4 x %5 px")
        .arg(ofBeginning ? QStringLiteral("at least ") : QString())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// What is too large when `text`, measured by `sizeOf`, is put into `room`;
// empty when it fits.
template <typename Measure>
QString problemOf(const QString& text, QSize room, const Measure& sizeOf) {
    if (text.size() > kMeasuredFirst) {
        const QSize beginning = sizeOf(text.left(kMeasuredFirst));
        if (!fitsIn(beginning, room))
            return describe(beginning, room, true);
    }
    const QSize needed = sizeOf(text);
    return fitsIn(needed, room) ? QString() : describe(needed, room, false);
}

QString problemInRoom(const QFontMetrics& metrics, const QString& text, const QRect& room,
                      bool wordWrap) {
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    const auto sizeOf = [&](const QString& part) {
        return metrics
            .boundingRect(QRect(0, 0, wordWrap ? room.width() : kUnlimited, kUnlimited), flags,
                          part)
            .size();
    };
    return problemOf(text, room.size(), sizeOf);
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

// The title must end before the frame's far edge, as far from it as the
// style sets it off the near edge, and must not reach into the controls
// inside the frame. Right to left, the style mirrors the title to the right:
// its inset is measured from there.
QString groupBoxProblem(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = QStyle::visualRect(
        option.direction, box->rect(),
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box));
    int top = box->height();
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        top = qMin(top, child->y());
    const QSize room(box->width() - 2 * qMax(0, label.left()), top);
    const auto sizeOf = [&](const QString& part) {
        const QSize text = box->fontMetrics().size(Qt::TextShowMnemonic, part);
        return QSize(text.width(), label.top() + text.height());
    };
    return problemOf(box->title(), room, sizeOf);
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
