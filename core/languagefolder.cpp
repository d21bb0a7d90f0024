#include "languagefolder.h"

#include "platform/filenamebytes.h"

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
    // Names that differ only in case keep a fixed order among themselves.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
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
    return QString::fromUtf8(EncodeFileNameBytes(caption));
}
