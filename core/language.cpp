#include "language.h"

#include "languagefile.h"
#include "programstate.h"

namespace {

const QString kEmptyTextMarker = QStringLiteral("$$");

// A bare file name (the settings file holds one) names a file in the
// program's language folder and nowhere else: a file of that name in
// whatever folder the program was started from must not change its texts.
// Only a name with a folder part is taken as it stands.
QString languageFilePath(const QString& file) {
    if (file.contains(QLatin1Char('/')))
        return file;
    return LanguageFolder() + file;
}

} // namespace

int LoadLanguage(const QString& File) {
    const QString path = languageFilePath(File);
    QByteArray bytes;
    ReadLanguageBytes(path, &bytes); // a file cut short keeps the texts before
    return LoadLanguageFromBytes(bytes);
}

int LoadLanguageFromBytes(QByteArrayView Bytes) {
    LangTexts.clear();
    ForEachLanguageEntry(DecodeLanguageBytes(Bytes), [](const QString& key, const QString& value) {
        if (!LangTexts.contains(key))
            LangTexts.insert(key, value);
        return true;
    });
    return static_cast<int>(LangTexts.size());
}

QString GetText(const QString& Key, const QString& Default, const QString& Params) {
    QString value = LangTexts.value(Key.toLower());
    if (value.isEmpty())
        return Default;
    if (value == kEmptyTextMarker)
        return QString();
    if (!Params.isEmpty()) {
        QStringList parts;
        const int count = SplitString(Params, parts, QString(QChar(u'\0')));
        for (int i = 0; i < count; ++i)
            value = ReplaceAll(value, QStringLiteral("$%s%1$").arg(i + 1), parts[i]);
    }
    return value;
}

QString LanguageLocale() {
    if (LangTexts.isEmpty())
        return QStringLiteral("de");
    return GetText(QStringLiteral("Language|Locale"), QString()).trimmed();
}

QString GetLanguageName(const QString& File) {
    const QString path = languageFilePath(File);
    QByteArray bytes;
    const bool complete = ReadLanguageBytes(path, &bytes);
    return LanguageNameFromBytes(bytes, complete, path);
}

QString LanguageNameFromBytes(QByteArrayView Bytes, bool Complete, const QString& Path) {
    QString name;
    bool found = false;
    ForEachLanguageEntry(DecodeLanguageBytes(Bytes), [&](const QString& key, const QString& value) {
        if (key != QLatin1String("language|language"))
            return true;
        name = value;
        found = true;
        return false;
    });
    if (found)
        return name;
    if (!Complete)
        return QString();
    const QString fileName = GetFileName(Path);
    if (fileName.size() > 4)
        return fileName.chopped(4);
    return QStringLiteral("unknown language");
}

int SplitString(const QString& Text, QStringList& Parts, const QString& Separator) {
    if (Separator.isEmpty())
        Parts = QStringList{Text};
    else
        Parts = Text.split(Separator);
    return static_cast<int>(Parts.size());
}

QString ReplaceAll(const QString& Text, const QString& Find, const QString& Replacement) {
    if (Find.isEmpty())
        return Text;
    // Searching from the start again would never end once the replacement
    // brings back what is searched for; replace each occurrence once instead.
    if (Replacement.contains(Find))
        return QString(Text).replace(Find, Replacement);
    QString result = Text;
    qsizetype from = 0;
    for (qsizetype at = result.indexOf(Find); at >= 0; at = result.indexOf(Find, from)) {
        result.replace(at, Find.size(), Replacement);
        // Nothing before `at` matched; only the text around the replacement can
        // form a new occurrence, so the search resumes just before it.
        from = qMax<qsizetype>(0, at - Find.size() + 1);
    }
    return result;
}

QString GetFileName(const QString& Path) {
    for (qsizetype i = Path.size(); i > 0; --i) {
        const QChar c = Path[i - 1];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return Path.sliced(i);
    }
    return QString();
}
