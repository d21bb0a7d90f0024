#include "languagefolder.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

QStringList LanguageFileNames(const QString& Folder) {
    // Without QDir::Hidden and QDir::System, hidden files, pipes, devices and
    // broken links stay out. The extension is checked here rather than with a
    // name filter, which would compile a regular expression at start-up.
    const QDir folder(Folder, QString(), QDir::NoSort, QDir::Files);
    QStringList names = folder.entryList();
    names.removeIf([](const QString& name) {
        return !name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive);
    });
    // The user's collation puts "Ägäisch" among the A's; names it counts as
    // equal (they differ only in case) keep a fixed order among themselves.
    QCollator collation;
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collation](const QString& a, const QString& b) {
        const int order = collation.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

QString LanguageMenuCaption(const QString& FileName, const QString& DisplayName) {
    if (!DisplayName.isEmpty())
        return ElidedMenuText(DisplayName);
    if (FileName.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        return FileName.chopped(4);
    return FileName;
}

QString ElidedMenuText(const QString& Text) {
    if (Text.size() <= kMenuTextMaxLength)
        return Text;
    qsizetype keep = kMenuTextMaxLength - 1;
    // Never split a character that takes two UTF-16 units.
    if (Text[keep - 1].isHighSurrogate())
        --keep;
    return Text.left(keep) + QChar(0x2026);
}
