/*
 * Shortens a label's text word by word until its wrapped height, measured with the label's font
 * and current width, fits the allowed number of lines.
 */
#include "fittingtext.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

int linesOf(const QFontMetrics& metrics, int width, const QString& text) {
    const QRect room(0, 0, width, 100000);
    return metrics.boundingRect(room, Qt::TextWordWrap, text).height() / metrics.lineSpacing();
}

} // namespace

QString TextFittingLines(const QLabel* label, const QString& text, int lines) {
    const QFontMetrics metrics(label->font());
    const int width = label->width();
    if (linesOf(metrics, width, text) <= lines)
        return text;
    const QString ellipsis(QChar(0x2026));
    QString shown = text;
    while (!shown.isEmpty()) {
        const qsizetype space = shown.lastIndexOf(QLatin1Char(' '));
        // This drops the last word, or one character when no space is left after the start: "a b
        // c" becomes "a b", then "a", then "".
        shown.truncate(space > 0 ? space : shown.size() - 1);
        if (linesOf(metrics, width, shown + ellipsis) <= lines)
            break;
    }
    return shown + ellipsis;
}
