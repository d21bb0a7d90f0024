/*
 * Exercises the language layer: LoadLanguage reads a .lng file into the shared LangTexts table and
 * returns how many texts it took, and GetText looks keys up with a default and fills placeholders
 * from NUL-separated parameters. GetLanguageName, SplitString, ReplaceAll and GetFileName are also
 * checked on their own. AppPath decides where the Language folder lies, and init rebuilds that
 * folder and empties LangTexts before every function, so each one starts with no texts and no
 * files. The rows pin the parsing rules, encodings chosen by a Charset line, limits on damaged or
 * huge files, start-up loading through PrepareStart, and how ApplyFonts sets a language's font on
 * a window's controls.
 */
#include "core/language.h"
#include "core/programstate.h"
#include "core/startup.h"
#include "support/testfiles.h"
#include "ui/applyfonts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// A one-character string holding NUL, the separator between the parameters given to GetText and
// between the parts for SplitString.
const QString kNul(QChar(u'\0'));

} // namespace

// programDir is the program folder for every function; only its Language subfolder is rebuilt
// between them.
class LanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir;

    QString languageFolder() const { return programDir.filePath(QStringLiteral("Language")); }

    // Writes `content` as a language file of the program folder and loads it.
    int load(const QByteArray& content, const QString& name = QStringLiteral("test.lng")) {
        // Passing the bare name makes LoadLanguage look in the Language folder, where
        // whichFileIsLoaded shows bare names resolve. The return value is the count of texts
        // taken.
        writeFile(languageFolder() + QLatin1Char('/') + name, content);
        return LoadLanguage(name);
    }

private slots:
    void init() {
        AppPath = programDir.path() + QLatin1Char('/');
        // builtInTexts can leave a plain file where the folder belongs. That file is removed
        // first, because a recursive folder removal leaves a file in place.
        QFile::remove(languageFolder()); // left as a file by a test
        QDir(languageFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(languageFolder()));
        // Clearing LangTexts keeps texts loaded by an earlier function from answering a lookup in
        // this one.
        LangTexts.clear();
    }

    // Each row loads one file and looks up one key with the default "DEF"; getting "DEF" back
    // means no text was found.
    void parsingRules_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "DEF" is the default passed in

        QTest::newRow("plain") << QByteArray("Main|cmdEncrypt=Encrypt\r\n") << "Main|cmdEncrypt"
                               << "Encrypt";
        QTest::newRow("lookup ignores case")
            << QByteArray("MAIN|CMDENCRYPT=Encrypt\r\n") << "main|cmdEncrypt"
            << "Encrypt";
        QTest::newRow("leading spaces stripped") << QByteArray("    Main|a=x\r\n") << "Main|a"
                                                 << "x";
        // Only spaces are stripped before a key. A tab stays part of the key, so "Main|a" is not
        // found.
        QTest::newRow("leading tab kept") << QByteArray("\tMain|a=x\r\n") << "Main|a"
                                          << "DEF";
        // The key is everything before the first '=', including trailing spaces, and the value is
        // everything after it, kept verbatim.
        QTest::newRow("space before = is part of key") << QByteArray("Main|a =x\r\n") << "Main|a"
                                                       << "DEF";
        QTest::newRow("key with the space") << QByteArray("Main|a =x\r\n") << "Main|a "
                                            << "x";
        QTest::newRow("value verbatim") << QByteArray("Main|a= x = y  \r\n") << "Main|a"
                                        << " x = y  ";
        // A line whose first non-space character is ';', '#', '*' or a single quote is a comment.
        QTest::newRow("semicolon comment") << QByteArray(";Main|a=x\r\n") << "Main|a"
                                           << "DEF";
        QTest::newRow("hash comment") << QByteArray("#Main|a=x\r\n") << "Main|a"
                                      << "DEF";
        QTest::newRow("star comment") << QByteArray("*Main|a=x\r\n") << "Main|a"
                                      << "DEF";
        QTest::newRow("quote comment") << QByteArray("'Main|a=x\r\n") << "Main|a"
                                       << "DEF";
        QTest::newRow("indented comment") << QByteArray("   ;Main|a=x\r\n") << "Main|a"
                                          << "DEF";
        QTest::newRow("line without =") << QByteArray("Main|a x\r\nMain|b=y\r\n") << "Main|a x"
                                        << "DEF";
        // The first line for a key wins, and later lines in any case are ignored. This holds even
        // when the first value is empty, which GetText treats as no text.
        QTest::newRow("first occurrence wins")
            << QByteArray("main|a=first\r\nMAIN|A=second\r\n") << "Main|a"
            << "first";
        QTest::newRow("empty value is absent") << QByteArray("Main|a=\r\n") << "Main|a"
                                               << "DEF";
        QTest::newRow("empty first value still wins")
            << QByteArray("Main|a=\r\nMain|a=x\r\n") << "Main|a"
            << "DEF";
        // "$$" as the whole value stands for an empty text, unlike an empty value; with anything
        // after it, it is ordinary text.
        QTest::newRow("$$ is empty text") << QByteArray("Main|a=$$\r\n") << "Main|a"
                                          << "";
        QTest::newRow("$$ with more is text") << QByteArray("Main|a=$$ \r\n") << "Main|a"
                                              << "$$ ";
        // CR LF, LF and a lone CR each end a line, and the final line needs no end.
        QTest::newRow("LF line ends") << QByteArray("Main|a=x\nMain|b=y\n") << "Main|b"
                                      << "y";
        QTest::newRow("CR line ends") << QByteArray("Main|a=x\rMain|b=y\r") << "Main|b"
                                      << "y";
        QTest::newRow("last line without end") << QByteArray("Main|a=x\r\nMain|b=last") << "Main|b"
                                               << "last";
        QTest::newRow("missing key") << QByteArray("Main|a=x\r\n") << "Main|zzz"
                                     << "DEF";
        QTest::newRow("no section headers")
            << QByteArray("[Main]\r\ncmdEncrypt=x\r\n") << "Main|cmdEncrypt"
            << "DEF";
    }
    void parsingRules() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        load(content);
        QCOMPARE(GetText(key, QStringLiteral("DEF")), expected);
    }

    // "$%sN$" takes the Nth part of the NUL-separated parameter text, at every occurrence. A
    // placeholder with no matching part stays as written, and an empty parameter text fills
    // nothing.
    void placeholders_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one parameter") << QByteArray("Version $%s1$") << "1.1.0"
                                       << "Version 1.1.0";
        QTest::newRow("second placeholder without parameter")
            << QByteArray("$%s1$ and $%s2$") << "1.1.0"
            << "1.1.0 and $%s2$";
        QTest::newRow("two parameters") << QByteArray("$%s2$-$%s1$") << "a" + kNul + "b"
                                        << "b-a";
        QTest::newRow("every occurrence") << QByteArray("$%s1$/$%s1$") << "x"
                                          << "x/x";
        QTest::newRow("no parameters") << QByteArray("V $%s1$") << ""
                                       << "V $%s1$";
        QTest::newRow("empty parameter") << QByteArray("[$%s1$]") << kNul << "[]";
        // A parameter that contains its own placeholder is put in once and is not expanded again.
        QTest::newRow("parameter holding its placeholder") << QByteArray("$%s1$") << "<$%s1$>"
                                                           << "<$%s1$>";
        // Trace: the inner "$%s1$" is replaced by the empty first parameter, which joins the
        // characters around it into a new "$%s1$". That one is replaced too, leaving "", so the
        // second parameter is never used.
        QTest::newRow("occurrence formed by replacement")
            << QByteArray("$%s$%s1$1$") << "" + kNul + "x"
            << "";
    }
    void placeholders() {
        QFETCH(QByteArray, value);
        QFETCH(QString, params);
        QFETCH(QString, expected);
        load("Info|lblVersion=" + value + "\r\n");
        QCOMPARE(GetText(QStringLiteral("Info|lblVersion"), QStringLiteral("DEF"), params),
                 expected);
    }

    // Placeholders are filled only in texts taken from the file; a default returned for a missing
    // key comes back untouched.
    void defaultsAreNeverFilledIn() {
        load("Main|a=x\r\n");
        QCOMPARE(GetText(QStringLiteral("Info|lblVersion"), QStringLiteral("V $%s1$"),
                         QStringLiteral("1.1.0")),
                 QStringLiteral("V $%s1$"));
    }

    void splitString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
        QTest::newRow("two values") << "a" + kNul + "b" << QStringList{"a", "b"};
        QTest::newRow("ends in separator") << "a" + kNul << QStringList{"a", ""};
        QTest::newRow("empty text") << "" << QStringList{""};
    }
    // SplitString replaces whatever the list held and returns the number of parts. It keeps empty
    // parts, so "" gives one empty part and a trailing separator gives a trailing empty part.
    void splitString() {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QStringList got{"stale", "entries", "here"};
        QCOMPARE(SplitString(text, got, kNul), parts.size());
        QCOMPARE(got, parts);
    }

    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a-b-c"
                                          << "-"
                                          << "+"
                                          << "a+b+c";
        QTest::newRow("none") << "abc"
                              << "x"
                              << "y"
                              << "abc";
        // Each search starts again at the beginning, so occurrences that the
        // replacement forms with the text before it are replaced too.
        QTest::newRow("formed again") << "aabb"
                                      << "ab"
                                      << ""
                                      << "";
        // Although the search restarts, a replacement that contains the searched text is not
        // replaced again: "xax" becomes "xaax" and the call ends.
        QTest::newRow("replacement contains find") << "xax"
                                                   << "a"
                                                   << "aa"
                                                   << "xaax";
    }
    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceAll(text, find, replacement), expected);
    }

    // GetFileName returns what follows the last slash, backslash or colon, and an empty string
    // when the path has none of them or ends in one.
    void getFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "/opt/pwforge/Language/English.lng"
                               << "English.lng";
        QTest::newRow("backslash") << "C:\\Pwforge\\Language\\English.lng"
                                   << "English.lng";
        QTest::newRow("drive colon") << "C:English.lng"
                                     << "English.lng";
        QTest::newRow("bare name") << "English.lng"
                                   << "";
        QTest::newRow("ends in slash") << "/opt/"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void getFileName() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(GetFileName(path), name);
    }

    // GetLanguageName takes the first Language|Language line, with the key in any case and the
    // value verbatim, even "$$". Without one, it falls back to the file name minus a ".lng" ending
    // of any case, and to "unknown language" when nothing is left.
    void languageName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named") << "x.lng" << QByteArray("LANGUAGE|language=Español \r\n")
                               << "Español ";
        QTest::newRow("first one counts")
            << "x.lng"
            << QByteArray(";Language|Language=no\r\nLanguage|Language=$$\r\n"
                          "Language|Language=later\r\n")
            << "$$";
        QTest::newRow("no name line") << "Klingon.lng" << QByteArray("Main|a=x\r\n") << "Klingon";
        QTest::newRow("upper-case extension") << "Klingon.LNG" << QByteArray("") << "Klingon";
        QTest::newRow("name only extension")
            << ".lng" << QByteArray("Main|a=x\r\n") << "unknown language";
        QTest::newRow("five characters") << "a.lng" << QByteArray("") << "a";
    }
    void languageName() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = languageFolder() + QLatin1Char('/') + fileName;
        writeFile(path, content);
        QCOMPARE(GetLanguageName(path), expected);
        // The bare name resolves in the Language folder, so both calls read the same file.
        QCOMPARE(GetLanguageName(fileName), expected); // found in the language folder
    }

    // A bare name is looked for in the language folder only; the current
    // folder counts for a name with a folder part.
    void languageNameOfBareNameInCurrentFolder() {
        QTemporaryDir here;
        writeFile(here.filePath(QStringLiteral("Klingon.lng")), "Main|a=x\r\n");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here.path()));
        const QString bare = GetLanguageName(QStringLiteral("Klingon.lng"));
        const QString withFolder = GetLanguageName(QStringLiteral("./Klingon.lng"));
        // The current folder is restored before any QCOMPARE, because a failing compare returns at
        // once and would leave later functions in the wrong folder.
        QDir::setCurrent(previous);
        // Unlike a file with no name line, a bare name absent from the Language folder gives an
        // empty string, not the "Klingon" fallback.
        QCOMPARE(bare, QString());
        QCOMPARE(withFolder, QStringLiteral("Klingon"));
    }

    void languageNameOfUnreadableFileIsEmpty_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }
    // A missing path, a named pipe and a folder all give an empty string rather than the "odd"
    // fallback. The pipe and the folder are made fresh for each row because init removes the
    // Language folder.
    void languageNameOfUnreadableFileIsEmpty() {
        QFETCH(QString, what);
        const QString path = languageFolder() + QStringLiteral("/odd.lng");
        if (what == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        QCOMPARE(GetLanguageName(path), QString());
    }

    // A count of 1 shows the one-line file in the Language folder was read; a count of 2 would
    // mean the two-line file in the temporary folder.
    void whichFileIsLoaded() {
        writeFile(languageFolder() + QStringLiteral("/a.lng"), "Main|a=folder\r\n");
        QCOMPARE(LoadLanguage(QStringLiteral("a.lng")), 1);
        QCOMPARE(GetText(QStringLiteral("Main|a"), QStringLiteral("DEF")),
                 QStringLiteral("folder"));

        // A file of the same bare name in the current folder is never read;
        // a name with a folder part is taken as it stands.
        QTemporaryDir here;
        writeFile(here.filePath(QStringLiteral("a.lng")), "Main|a=here\r\nMain|b=y\r\n");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here.path()));
        const int bareCount = LoadLanguage(QStringLiteral("a.lng"));
        const QString bareText = GetText(QStringLiteral("Main|a"), QStringLiteral("DEF"));
        const int relativeCount = LoadLanguage(QStringLiteral("./a.lng"));
        QDir::setCurrent(previous);
        QCOMPARE(bareCount, 1);
        QCOMPARE(bareText, QStringLiteral("folder"));
        // Loading "./a.lng" replaces the table: its count is 2, and Main|a now reads "here".
        QCOMPARE(relativeCount, 2);
        QCOMPARE(GetText(QStringLiteral("Main|a"), QStringLiteral("DEF")), QStringLiteral("here"));

        QCOMPARE(LoadLanguage(here.filePath(QStringLiteral("a.lng"))), 2);
    }

    // Each of these leaves the built-in texts, and a previous language is gone.
    void builtInTexts_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("empty") << "";
        QTest::newRow("Intern") << "Intern";
        QTest::newRow("missing file") << "gone.lng";
        QTest::newRow("folder") << "sub.lng";
        QTest::newRow("pipe") << "pipe.lng";
        QTest::newRow("language folder is a file") << "nofolder";
    }
    void builtInTexts() {
        QFETCH(QString, setting);
        // The folder and the pipe are made for every row, since init removes the Language folder
        // between rows.
        QVERIFY(QDir().mkpath(languageFolder() + QStringLiteral("/sub.lng")));
        QCOMPARE(
            mkfifo(QFile::encodeName(languageFolder() + QStringLiteral("/pipe.lng")).constData(),
                   0600),
            0);
        QCOMPARE(load("Main|a=x\r\n", QStringLiteral("previous.lng")), 1);
        // For this row the Language folder becomes a plain file, so the name that just loaded can
        // no longer be found.
        if (setting == QLatin1String("nofolder")) {
            QVERIFY(QDir(languageFolder()).removeRecursively());
            writeFile(languageFolder(), "Main|a=x\r\n");
            setting = QStringLiteral("previous.lng");
        }
        QCOMPARE(LoadLanguage(setting), 0);
        QVERIFY(LangTexts.isEmpty());
        QCOMPARE(GetText(QStringLiteral("Main|a"), QStringLiteral("DEF")), QStringLiteral("DEF"));
    }

    void startUpLoadsTheStoredLanguage() {
        writeFile(languageFolder() + QStringLiteral("/Stored.lng"), "Main|a=stored\r\n");
        // The ini file names Stored.lng under [Settings]; given a program path inside programDir,
        // PrepareStart must return true with that file's texts in effect.
        writeFile(programDir.filePath(QStringLiteral("pwforge.ini")),
                  "[Settings]\nUseStyleXP=0\nLanguage=Stored.lng\n");
        QVERIFY(PrepareStart(programDir.filePath(QStringLiteral("pwforge")), [] { return false; }));
        QCOMPARE(GetText(QStringLiteral("Main|a"), QStringLiteral("DEF")),
                 QStringLiteral("stored"));
    }

    void countOfLoadedTexts() {
        // The comment line and the line without '=' give no text, so the 3 comes from the four key
        // lines. Their repeated key, empty value and unterminated "$$" each test one counting
        // rule.
        QCOMPARE(load("; comment\r\nMain|a=1\r\nmain|A=2\r\nMain|b=\r\nno equals\r\nMain|c=$$"), 3);
    }

    // The first rows load without a Charset line as UTF-8, skipping a leading byte-order mark. A
    // Charset=N line picks the code page the row names wherever it stands, with its key in any
    // case and anything after the number ignored.
    void encodings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        const QString russian = QString::fromUtf8("Зашифровать");
        QTest::newRow("UTF-8") << QByteArray("Main|a=") + russian.toUtf8() << russian;
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFMain|a=") + russian.toUtf8() << russian;
        QTest::newRow("windows-1251 with Charset=204")
            << QByteArray("Charset=204\r\nMain|a=\xC7\xE0\xF8\xE8\xF4\xF0\xEE\xE2\xE0\xF2\xFC")
            << russian;
        QTest::newRow("Charset after the text")
            << QByteArray("Main|a=\xC7\xE0\xF8\xE8\xF4\xF0\xEE\xE2\xE0\xF2\xFC\r\nCHARSET=204 x")
            << russian;
        QTest::newRow("windows-1250 with Charset=238")
            << QByteArray("Charset=238\r\nMain|a=Za\x9Aifrovat") << QString::fromUtf8("Zašifrovat");
        QTest::newRow("Shift_JIS with Charset=128")
            << QByteArray("Charset=128\r\nMain|a=\x88\xC3\x8D\x86\x89\xBB")
            << QString::fromUtf8("暗号化");
        QTest::newRow("no Charset is western") << QByteArray("Main|a=Verschl\xFC\x73seln \x80")
                                               << QString::fromUtf8("Verschlüsseln €");
        QTest::newRow("unknown Charset is western")
            << QByteArray("Charset=77\r\nMain|a=Verschl\xFC\x73seln")
            << QString::fromUtf8("Verschlüsseln");
        // An unknown number, "$$" or a commented-out Charset line each leave the western code
        // page, as when no Charset line is present.
        QTest::newRow("Charset $$ is western")
            << QByteArray("Charset=$$\r\nMain|a=Verschl\xFC\x73seln")
            << QString::fromUtf8("Verschlüsseln");
        QTest::newRow("commented Charset is ignored")
            << QByteArray(";Charset=204\r\nMain|a=Verschl\xFC\x73seln")
            << QString::fromUtf8("Verschlüsseln");
    }
    void encodings() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        load(content);
        QCOMPARE(GetText(QStringLiteral("Main|a"), QStringLiteral("DEF")), expected);
    }

    void badInputEndsInFallback_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // the text of "Main|last"

        // 64 KiB of random bytes from a fixed seed, so the garbage is the same on every run.
        QByteArray garbage(64 * 1024, '\0');
        QRandomGenerator random(20261213);
        for (char& byte : garbage)
            byte = static_cast<char>(random.bounded(256));
        QTest::newRow("binary garbage") << garbage << "DEF";
        // The newline after the garbage starts a line that is still read and kept.
        QTest::newRow("garbage before a text") << garbage + "\nMain|last=kept"
                                               << "kept";
        QTest::newRow("empty file") << QByteArray() << "DEF";
        QTest::newRow("only comments") << QByteArray(";a=1\r\n#b=2\r\n*c\r\n'd=4") << "DEF";
        QTest::newRow("100000-character line")
            << "Main|long=" + QByteArray(100000, 'x') + "\r\nMain|last=kept"
            << "kept";
        // The explicit lengths keep the NUL inside both the array and the expected string, and the
        // NUL survives into the loaded text.
        QTest::newRow("NUL inside a value")
            << QByteArray("Main|last=a\0b", 13) << QString::fromLatin1("a\0b", 3);
        QByteArray big;
        // Numbered filler lines are added until the file reaches 20 MiB. Reserving 21 MiB up front
        // avoids regrowing the array on each append, and the final line shows a file of this size
        // is read to its end.
        big.reserve(21 * 1024 * 1024);
        while (big.size() < 20 * 1024 * 1024)
            big += "Main|filler" + QByteArray::number(big.size()) + "=some text\r\n";
        QTest::newRow("20 MB file") << big + "Main|last=kept"
                                    << "kept";
    }
    void badInputEndsInFallback() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        load(content);
        QCOMPARE(GetText(QStringLiteral("Main|last"), QStringLiteral("DEF")), expected);
        QVERIFY(!GetLanguageName(QStringLiteral("test.lng")).isNull());
    }

    // Reading stops inside the 40 MiB run of 'x', past the 20 MiB that loads fully above: the
    // first line is kept, the last is never reached, and the table holds only that one text.
    void fileTooLargeKeepsWholeLinesBeforeTheLimit() {
        QByteArray huge = "Main|first=kept\r\n";
        huge += QByteArray(40 * 1024 * 1024, 'x');
        huge += "\r\nMain|last=never\r\n";
        load(huge);
        QCOMPARE(GetText(QStringLiteral("Main|first"), QStringLiteral("DEF")),
                 QStringLiteral("kept"));
        QCOMPARE(GetText(QStringLiteral("Main|last"), QStringLiteral("DEF")),
                 QStringLiteral("DEF"));
        QCOMPARE(LangTexts.size(), 1);
    }

    // FontName and FontSize replace the built-in family and its 8-point size. "$$" as the name, or
    // a size with no leading number, keeps what the window already has.
    void fonts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::newRow("built-in") << QByteArray() << "Tahoma" << 8.0;
        QTest::newRow("named") << QByteArray("FontName=DejaVu Serif\r\nFontSize=12\r\n")
                               << "DejaVu Serif" << 12.0;
        // Only the first two characters of FontSize are read: "8.25" gives "8." and so 8, and
        // "9pt" gives "9p" and so 9.
        QTest::newRow("two characters of size")
            << QByteArray("FontSize=8.25\r\n") << "Tahoma" << 8.0;
        QTest::newRow("size with unit") << QByteArray("FontSize=9pt\r\n") << "Tahoma" << 9.0;
        QTest::newRow("size without number keeps size")
            << QByteArray("FontName=Arial\r\nFontSize=x9\r\n") << "Arial" << 30.0;
        QTest::newRow("empty name keeps name")
            << QByteArray("FontName=$$\r\nFontSize=11\r\n") << "Design" << 11.0;
    }
    void fonts() {
        QFETCH(QByteArray, content);
        QFETCH(QString, family);
        QFETCH(double, size);
        if (!content.isNull())
            load(content);

        // The window's own font, family "Design" at 30 points, is what a row keeps when the file
        // leaves the name or size unusable. ApplyFonts must not change the window itself.
        QWidget window;
        QFont design(QStringLiteral("Design"));
        design.setPointSizeF(30);
        window.setFont(design);
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("label"));
        // A bold, underlined line edit shows that a control's style survives while its family and
        // size change.
        auto* bold = new QLineEdit;
        QFont boldFont = bold->font();
        boldFont.setBold(true);
        boldFont.setUnderline(true);
        bold->setFont(boldFont);
        // The label inside a plain child widget shows that ApplyFonts reaches controls below the
        // top level.
        auto* nested = new QWidget;
        auto* inner = new QLabel(QStringLiteral("inner"), nested);
        layout->addWidget(label);
        layout->addWidget(bold);
        layout->addWidget(nested);

        ApplyFonts(&window);

        for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(bold),
                                 static_cast<QWidget*>(inner)}) {
            QCOMPARE(control->font().family(), family);
            QCOMPARE(control->font().pointSizeF(), size);
        }
        QVERIFY(bold->font().bold() && bold->font().underline());
        QVERIFY(!label->font().bold() && !inner->font().bold());
        QCOMPARE(window.font().family(), QStringLiteral("Design"));
        QCOMPARE(window.font().pointSizeF(), 30.0);
    }
};

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
