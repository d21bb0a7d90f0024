/*
 * Makes and checks brace-wrapped GUID text. create upper-cases Qt's braced form.
 */
#include "guidtext.h"

#include <QUuid>

namespace GuidText {

QString create() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool isWellFormed(const QString& text) {
    // Each X accepts one hexadecimal digit of either case. Every other position must equal the
    // template's character, once the 38-character length matches.
    static const QString pattern = QStringLiteral("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
    if (text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool matches =
            pattern[i] == QLatin1Char('X')
                ? (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')
                : c == pattern[i].unicode();
        if (!matches)
            return false;
    }
    return true;
}

} // namespace GuidText
