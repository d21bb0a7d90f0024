/*
 * Escapes only tips that Qt would read as markup, wrapping them in a no-wrap paragraph so they
 * stay on one line.
 */
#include "plaintooltip.h"

#include <QTextDocument>
#include <QWidget>

void SetPlainToolTip(QWidget* control, const QString& tip) {
    control->setToolTip(
        Qt::mightBeRichText(tip)
            ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(tip.toHtmlEscaped())
            : tip);
    control->setAccessibleDescription(tip);
}
