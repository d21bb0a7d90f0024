#include "languagefolder.h"

#include "platform/filenamebytes.h"

#include <QCollator>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The folder's entries as names that keep every byte (filenamebytes.h): a
// language file whose name is not valid UTF-8 is listed, and can be opened
// and chosen, like any other.
QStringList regularFilesIn(const QString& Folder) {
    QStringList names;
    const QByteArray folder = EncodeFileNameBytes(Folder);
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue; // hidden
        // Links to files count; pipes, devices and broken links do not.
        struct stat status {};
        if (::stat((folder + '/' + name).constData(), &status) == 0 && S_ISREG(status.st_mode))
            names << DecodeFileNameBytes(name);
    }
    ::closedir(listing);
    return names;
}

} // namespace

QStringList LanguageFileNames(const QString& Folder) {
    // The extension is checked here rather than with a name filter, which
    // would compile a regular expression at start-up.
    QStringList names = regularFilesIn(Folder);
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
    QString caption = DisplayName;
    if (caption.isEmpty()) {
        caption = FileName;
        if (caption.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            caption.chop(4);
    }
    // A byte of a name that is not UTF-8 shows as the replacement character.
    return ElidedMenuText(QString::fromUtf8(EncodeFileNameBytes(caption)));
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
