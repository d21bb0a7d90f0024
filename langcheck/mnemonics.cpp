/*
 * Finds the Alt key letter each caption marks with "&" and reports every letter that more than one
 * caption of a menu or window shares, grouping the quoted captions by lower-cased letter.
 */
#include "mnemonics.h"

#include "quoted.h"

#include <QMap>

QChar MnemonicLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        // Skipping the second "&" of "&&" keeps it from marking the next character, so "a&&b"
        // marks nothing.
        ++i;
    }
    return QChar();
}

QStringList DuplicateMnemonics(const QString& where, const QStringList& captions) {
    QMap<QChar, QStringList> byLetter;
    for (const QString& caption : captions) {
        const QChar letter = MnemonicLetter(caption);
        if (!letter.isNull())
            byLetter[letter].append(Quoted(caption));
    }
    QStringList findings;
    // QMap keeps its keys sorted, so the findings come out in letter order.
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        if (it.value().size() > 1)
            findings.append(
                QStringLiteral("%1: mnemonic \"%2\" used by %3")
                    .arg(where, QString(it.key()), it.value().join(QStringLiteral(", "))));
    return findings;
}
