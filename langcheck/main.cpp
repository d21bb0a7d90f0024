// pwforge-langcheck: checks language files against the windows of this build
// (see CheckLanguageFile) and lists what a translator has to fix.

#include "languagecheck.h"

#include "core/programstate.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments().mid(1);
    QString reference =
        QApplication::applicationDirPath() + QStringLiteral("/Language/English.lng");
    if (files.size() >= 2 && files.first() == QLatin1String("--reference")) {
        reference = files.at(1);
        files = files.mid(2);
    }
    QTextStream err(stderr);
    if (files.isEmpty()) {
        err << "usage: pwforge-langcheck [--reference English.lng] <file.lng>...\n";
        return 2;
    }

    // The windows keep their settings beside the program; here that is a
    // folder of their own, thrown away afterwards.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err << "pwforge-langcheck: no temporary folder\n";
        return 2;
    }
    AppPath = scratch.path() + QLatin1Char('/');
    IniFile = scratch.filePath(QStringLiteral("pwforge.ini"));
    qputenv("PWFORGE_REGISTRY", scratch.filePath(QStringLiteral("registry")).toUtf8());

    QTextStream out(stdout);
    int findings = 0;
    for (const QString& file : std::as_const(files)) {
        const QStringList found = CheckLanguageFile(file, reference);
        for (const QString& finding : found)
            out << file << ": " << finding << "\n";
        if (found.isEmpty())
            out << file << ": fits\n";
        findings += found.size();
    }
    return findings == 0 ? 0 : 1;
}
