#include "flagpictures.h"
#include "gifwriter.h"

#include <QDir>
#include <QSaveFile>
#include <QTextStream>

// Writes the flag pictures into the resources folder given as the argument:
// the built-in flag beside the window layouts, the language files' flags
// into the shipped language folder.
static bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    return !content.isEmpty() && file.open(QIODevice::WriteOnly) &&
           file.write(content) == content.size() && file.commit();
}

int main(int argc, char** argv) {
    if (argc != 2) {
        QTextStream(stderr) << "usage: makeflags <resources folder>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    bool written = writeFile(resources.filePath(QStringLiteral("flag-intern.gif")),
                             WriteGif(BuiltInFlagPicture())) &&
                   resources.mkpath(QStringLiteral("Language"));
    for (const LanguageFlagPicture& flag : LanguageFlagPictures())
        written = written && writeFile(resources.filePath(QStringLiteral("Language/") + flag.fileName),
                                       WriteGif(flag.picture));
    if (!written) {
        QTextStream(stderr) << "makeflags: cannot write into " << resources.path() << "\n";
        return 1;
    }
    return 0;
}
