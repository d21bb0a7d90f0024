/*
 * Builds the text for -l and --audit from the file's User lines. Each line is described by
 * DescribeHash and turned into a Row of four display strings. It counts as flagged when its
 * description is flagged or the line is a duplicate. A first pass collects the rows and measures
 * the widest user, method and work-factor text. A second pass pads each column to those widths,
 * two spaces apart. With flaggedOnly, only flagged rows are collected, so the widths fit just the
 * rows shown.
 */
#include "userlisting.h"

#include "displaytext.h"

#include "core/hashservices.h"

#include <QStringList>

namespace {

struct Row {
    QString user;
    QString method;
    QString workFactor;
    QString marks;
};

QString workFactorText(const HashDescription& description) {
    // Zero or less means the method has no work factor, shown as "-". PWFORGE_SHA256 and
    // PWFORGE_SHA512 count rounds and every other method a cost: 5000 on PWFORGE_SHA512 reads
    // "rounds 5000", and 10 on another method reads "cost 10".
    if (description.workFactor <= 0)
        return QStringLiteral("-");
    const bool rounds =
        description.method == PWFORGE_SHA256 || description.method == PWFORGE_SHA512;
    return (rounds ? QStringLiteral("rounds %1") : QStringLiteral("cost %1"))
        .arg(description.workFactor);
}

QString marksOf(const HashDescription& description, const PasswordFileLine& line) {
    QStringList marks;
    // The three method marks exclude each other, first match wins: an unknown method hides
    // weakMethod, which hides a low work factor. The duplicate and read-differently marks are
    // added on top of any of them.
    if (description.method == PWFORGE_UNKNOWN)
        marks << QStringLiteral("weak: unknown method");
    else if (description.weakMethod)
        marks << QStringLiteral("weak method");
    else if (description.lowWorkFactor)
        marks << QStringLiteral("weak: low work factor");
    if (line.duplicate)
        marks << QStringLiteral("duplicate: never used");
    if (line.readDifferently)
        marks << QStringLiteral("read differently by the servers");
    return marks.join(QStringLiteral(", "));
}

QString padded(const QString& text, qsizetype width) {
    // width is the column's maximum over the same rows, so the padding count is never negative
    // here.
    return text + QString(width - text.size(), QLatin1Char(' '));
}

} // namespace

UserListing ListUsers(const HashExports& exports, const PasswordFile& file, bool flaggedOnly) {
    // The users as the window lists them: the lines the file model reads as
    // users, with its marks for duplicates and lines the servers read
    // differently.
    QList<Row> rows;
    int flagged = 0;
    for (const PasswordFileLine& line : file.lines()) {
        if (line.kind != PasswordFileLine::Kind::User)
            continue;
        const HashDescription description = DescribeHash(exports, line.hash().toByteArray());
        const bool weak = description.flagged();
        // A duplicate is kept and counted even when its hash is strong, matching its "duplicate:
        // never used" mark.
        if (flaggedOnly && !weak && !line.duplicate)
            continue;
        if (weak || line.duplicate)
            ++flagged;
        rows.append({DisplayText(line.user()),
                     description.name.isEmpty() ? QStringLiteral("unknown") : description.name,
                     workFactorText(description), marksOf(description, line)});
    }

    qsizetype userWidth = 0, methodWidth = 0, factorWidth = 0;
    for (const Row& row : rows) {
        userWidth = std::max(userWidth, row.user.size());
        methodWidth = std::max(methodWidth, row.method.size());
        factorWidth = std::max(factorWidth, row.workFactor.size());
    }
    UserListing listing;
    listing.flagged = flagged;
    for (const Row& row : rows) {
        // A row without marks ends at its unpadded work factor, so it carries no trailing spaces.
        // The factor column is padded only when marks follow it.
        QString line = padded(row.user, userWidth) + QStringLiteral("  ") +
                       padded(row.method, methodWidth) + QStringLiteral("  ") +
                       (row.marks.isEmpty() ? row.workFactor
                                            : padded(row.workFactor, factorWidth) +
                                                  QStringLiteral("  ") + row.marks);
        listing.text += line + QLatin1Char('\n');
    }
    return listing;
}
