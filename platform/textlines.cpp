/*
 * Small helpers that strip line ends from byte views, compare names case-insensitively and test
 * whether text fits on one line.
 */
#include "textlines.h"

QByteArrayView WithoutLineEnd(QByteArrayView line) {
    if (line.endsWith("\r\n"))
        line.chop(2);
    else if (line.endsWith('\n'))
        line.chop(1);
    return line;
}

QByteArrayView WithoutLineEndOrTrailingCr(QByteArrayView line) {
    // "x\r\r\n" becomes "x\r", and a final "x\r" becomes "x".
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsSingleLine(QStringView text) {
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'\0');
}
