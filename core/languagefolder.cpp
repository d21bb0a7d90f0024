#include "languagefolder.h"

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
    // Names that differ only in case keep a fixed order among themselves.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

QString LanguageMenuCaption(const QString& FileName, const QString& DisplayName) {
    if (!DisplayName.isEmpty())
        return DisplayName;
    if (FileName.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        return FileName.chopped(4);
    return FileName;
}
