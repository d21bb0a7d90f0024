// The language file check: each kind of fault in a copy of English.lng is
// reported, and nothing else; the command's exit status tells the two apart.
#include "core/programstate.h"
#include "langcheck/languagecheck.h"
#include "langcheck/mnemonics.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The English file is used twice: as the reference every checked file is compared with, and as the
// text each variant starts from. PWFORGE_SOURCE_DIR is joined by literal concatenation, so it has
// to end in a separator.
const QString kReference = QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language/English.lng");
// This flag is copied beside each variant, so a file written to the scratch folder still has a
// flag picture next to it. Only the "flag missing" row points the flag line elsewhere.
const QString kReferenceFlag = QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language/English.gif");

using Changes = QList<QPair<QString, QString>>; // key, new text ("<remove>" drops the line)

// English.lng with the given lines changed, removed or (for keys it lacks)
// added, written beside a copy of its flag.
QString variantOfEnglish(const QDir& folder, const QString& name, const Changes& changes) {
    // Each call starts again from the unchanged reference, so one row's changes never carry into
    // the next. Splitting on '\n' alone leaves any '\r' on its line, and the join puts it back; a
    // replaced or appended line is written without one.
    QStringList lines = QString::fromUtf8(readFile(kReference)).split(QLatin1Char('\n'));
    for (const auto& [key, text] : changes) {
        // QStringList::indexOf with a regular expression needs the whole line to match, hence the
        // trailing "=.*". Escaping matters because the '|' in every key would otherwise split the
        // pattern into alternatives. The match is case-sensitive, and only the first matching line
        // is changed.
        const qsizetype at = lines.indexOf(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=.*")));
        const QString line = key + QLatin1Char('=') + text;
        if (at < 0)
            lines.append(line);
        else if (text == QLatin1String("<remove>"))
            lines.removeAt(at);
        else
            lines[at] = line;
    }
    const QString path = folder.filePath(name);
    writeFile(path, lines.join(QLatin1Char('\n')).toUtf8());
    // QFile::copy does not overwrite an existing file, so after the first call this copy fails
    // quietly and the earlier copy of the flag stays.
    QFile::copy(kReferenceFlag, folder.filePath(QStringLiteral("English.gif")));
    return path;
}

} // namespace

// Every function shares one scratch folder that lives as long as the test object; it holds the
// program state set in initTestCase and every variant the rows write.
class LangCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        // AppPath, IniFile and the PWFORGE_REGISTRY variable are set once, before any row runs, so
        // any settings path the program builds from them lies inside the scratch folder.
        AppPath = scratch.path() + QLatin1Char('/');
        IniFile = scratch.filePath(QStringLiteral("pwforge.ini"));
        qputenv("PWFORGE_REGISTRY", scratch.filePath(QStringLiteral("registry")).toUtf8());
    }

    void referenceHasNoFindings() {
        // The reference checked against itself must give an empty list; the rows below depend on
        // every finding coming from their own changes.
        QCOMPARE(CheckLanguageFile(kReference, kReference), QStringList());
    }

    // Every finding names the fault the row brings in, so the row shows both
    // that it is found and that nothing else is reported.
    void eachFaultIsReported_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("finding");

        // A finding names the form and control, the key in lower case and the quoted text. This
        // row pins the full wording of one such line.
        QTest::newRow("label too wide")
            << Changes{{"Main|lblPassword", "Password in plain text, as you type it:"}}
            << "frmMain.lblPassword (main|lblpassword): \"Password in plain text, as you type "
               "it:\" does not fit";
        // A larger size may push many texts past their room, so every finding only has to contain
        // the shared ending "does not fit".
        QTest::newRow("larger font size") << Changes{{"FontSize", "14"}} << "does not fit";
        // Wrapped notes are reported under the form's "notes" group with the key spelled as in the
        // file, not lower-cased as in control findings.
        QTest::newRow("wrapped note needs a third line")
            << Changes{{"Main|noteDesLength",
                        "Only the first eight bytes of the password count here."}}
            << "frmMain notes.Main|noteDesLength";
        QTest::newRow("check box too wide")
            << Changes{{"Settings|chkStyleXP", "Use the XP visual styles (they take effect after "
                                               "the program is restarted)"}}
            << "frmOpt.chkStyleXP";
        QTest::newRow("button too wide")
            << Changes{{"Main|cmdEncrypt", "Encrypt the password"}} << "frmMain.cmdEncrypt";
        QTest::newRow("group box title too wide")
            << Changes{{"Settings|fraIEInt",
                        "Integration into Microsoft Internet Explorer, the web browser of Windows"}}
            << "frmOpt.fraIEInt";
        QTest::newRow("check dialog's verdict too wide")
            << Changes{{"Check|msgNoMatch",
                        "The password you typed does not match the hash that you pasted above."}}
            << "frmCheck verdicts.Check|msgNoMatch";
        QTest::newRow("check dialog's label too wide")
            << Changes{{"Check|lblHash",
                        "A password hash, or a whole line of an .htpasswd file with its user:"}}
            << "frmCheck.lblHash";
        QTest::newRow("missing key")
            << Changes{{"Public|cmdCancel", "<remove>"}} << "missing key public|cmdcancel";
        QTest::newRow("unknown key")
            << Changes{{"Main|cmdDecrypt", "Decrypt"}} << "unknown key main|cmddecrypt";
        // Dropping "$%s1$" from the version text loses the placeholder that GetText fills in, and
        // the finding names which placeholder.
        QTest::newRow("placeholder lost")
            << Changes{{"Info|lblVersion", "Version"}} << "info|lblversion: placeholder $%s1$ lost";
        // The new caption takes the "l" that the reference's "&Language" item already holds in the
        // same menu, and the finding quotes both captions.
        QTest::newRow("mnemonic twice in a menu")
            << Changes{{"Main|mnuExtrasSettings", "&Language settings..."}}
            << "frmMain.mnuExtras: mnemonic \"l\" used by \"&Language settings...\", \"&Language\"";
        QTest::newRow("mnemonic twice in a sub-menu")
            << Changes{{"Main|mnuMethodBcrypt", "&DES-like bcrypt"}}
            << "frmMain.mnuExtrasMethod: mnemonic \"d\"";
        QTest::newRow("mnemonic twice in the menu bar")
            << Changes{{"Main|mnuHelp", "&Tools help"}} << "frmMain: mnemonic \"t\"";
        QTest::newRow("flag missing") << Changes{{"Language|LanguageFlag", "Missing.gif"}}
                                      << "Missing.gif is missing or unreadable";
        // Four rows separate the locale faults: a text that is no locale name at all, an unknown
        // language, a known language with an unknown territory, and a valid locale with no Qt
        // translation.
        QTest::newRow("locale that is no locale name")
            << Changes{{"Language|Locale", "<b>fr</b>"}}
            << "Language|Locale \"<b>fr</b>\" is not a locale name";
        QTest::newRow("locale of an unknown language")
            << Changes{{"Language|Locale", "xx_YY"}}
            << "Language|Locale \"xx_YY\" names no language Qt knows";
        QTest::newRow("locale of an unknown territory")
            << Changes{{"Language|Locale", "fr_YY"}}
            << "Language|Locale \"fr_YY\" names no territory Qt knows";
        QTest::newRow("locale Qt has no translation for")
            << Changes{{"Language|Locale", "sw"}}
            << "Language|Locale \"sw\": Qt has no translation for it";
        // The font line must name a family installed where the check runs; "$$" and the design
        // family are accepted, as acceptedValues shows.
        QTest::newRow("font not installed")
            << Changes{{"FontName", "No Such Font Family"}}
            << "font \"No Such Font Family\" (FontName) is not installed";
        // Both changes go into one file, so the too-wide title must still be found when the locale
        // lays the forms out right to left.
        QTest::newRow("group box title too wide, right to left")
            << Changes{{"Language|Locale", "he"},
                       {"Settings|fraIEInt",
                        "Integration into Microsoft Internet Explorer, the web browser of Windows"}}
            << "frmOpt.fraIEInt";
    }

    void eachFaultIsReported() {
        QFETCH(Changes, changes);
        QFETCH(QString, finding);
        const QString file =
            variantOfEnglish(QDir(scratch.path()), QStringLiteral("Variant.lng"), changes);
        const QStringList findings = CheckLanguageFile(file, kReference);
        // An empty list would pass the loop below unchecked, so at least one finding is required
        // first.
        QVERIFY(!findings.isEmpty());
        for (const QString& reported : findings)
            QVERIFY2(reported.contains(finding), qPrintable(reported));
    }

    // Values that are fine give no finding: locales Qt has a translation for
    // (right-to-left ones measured as the program lays them out), the design
    // font whatever its case, an installed font, the desktop's font ("$$").
    void acceptedValues_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("locale with territory") << Changes{{"Language|Locale", "pt_BR"}};
        QTest::newRow("locale with script") << Changes{{"Language|Locale", "zh_Hant_TW"}};
        QTest::newRow("locale right to left") << Changes{{"Language|Locale", "he"}};
        QTest::newRow("locale right to left, Arabic") << Changes{{"Language|Locale", "ar"}};
        QTest::newRow("design font") << Changes{{"FontName", "tahoma"}};
        QTest::newRow("installed font") << Changes{{"FontName", "DejaVu Sans"}};
        QTest::newRow("desktop's font") << Changes{{"FontName", "$$"}};
    }

    void acceptedValues() {
        QFETCH(Changes, changes);
        const QString file =
            variantOfEnglish(QDir(scratch.path()), QStringLiteral("Accepted.lng"), changes);
        QCOMPARE(CheckLanguageFile(file, kReference), QStringList());
    }

    // Mirrored windows leave a text the same room: a title too wide is
    // reported with the same sizes left to right and right to left.
    void rightToLeftGivesTheSameRoom() {
        // The same too-wide title is written once as it is and once with a right-to-left locale,
        // so the two lists can differ only through the layout direction.
        const Changes tooWide = {
            {"Settings|fraIEInt",
             "Integration into Microsoft Internet Explorer, the web browser of Windows"}};
        const QString leftToRight =
            variantOfEnglish(QDir(scratch.path()), QStringLiteral("Ltr.lng"), tooWide);
        const QStringList expected = CheckLanguageFile(leftToRight, kReference);
        QVERIFY(!expected.isEmpty());
        const QString rightToLeft = variantOfEnglish(
            QDir(scratch.path()), QStringLiteral("Rtl.lng"),
            Changes{{"Language|Locale", "he"}} + tooWide);
        // Comparing whole lists, not counts, makes the quoted sizes match as well.
        QCOMPARE(CheckLanguageFile(rightToLeft, kReference), expected);
        // The check sets the application's layout direction from the locale, and the direction is
        // still right to left after the second file.
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    }

    // A huge text is quoted cut and measured by its beginning: one short
    // line per finding, quickly.
    void longTextsAreQuotedCut() {
        // A million-character text goes into both a label and the locale line, so two kinds of
        // finding must quote it cut.
        const QString huge(1000000, QLatin1Char('x'));
        const QString file = variantOfEnglish(QDir(scratch.path()), QStringLiteral("Huge.lng"),
                                              {{"Main|lblPassword", huge}, {"Language|Locale", huge}});
        const QStringList findings = CheckLanguageFile(file, kReference);
        QCOMPARE(findings.size(), 3); // the locale, the label in both styles
        for (const QString& finding : findings) {
            // Each finding stays under 400 characters and ends its quote with "..." followed by
            // the full length, here 1000000.
            QVERIFY2(finding.size() < 400, qPrintable(finding.left(400)));
            QVERIFY2(finding.contains(QStringLiteral("...\" (1000000 characters)")),
                     qPrintable(finding));
        }
        // The last finding must carry the "needs at least" wording of a size finding rather than
        // the text itself.
        QVERIFY2(findings.last().contains(QStringLiteral("needs at least")),
                 qPrintable(findings.last()));
    }

    // MnemonicLetter returns the lower-cased character after a single '&', reading "&&" as a
    // literal ampersand. When there is no such character, as in "Salt && Pepper" or with a
    // trailing '&', it returns a null QChar.
    void mnemonicLetter_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("letter");
        QTest::newRow("first letter") << "&File" << QChar(u'f');
        QTest::newRow("inside a word") << "E&xit" << QChar(u'x');
        QTest::newRow("after a literal &") << "Salt && &Pepper" << QChar(u'p');
        QTest::newRow("only a literal &") << "Salt && Pepper" << QChar();
        QTest::newRow("trailing &") << "Salt &" << QChar();
        QTest::newRow("east Asian style") << "ファイル(&F)" << QChar(u'f');
        QTest::newRow("Cyrillic, lower-cased") << "&Файл" << QChar(u'ф');
    }

    void mnemonicLetter() {
        QFETCH(QString, caption);
        QFETCH(QChar, letter);
        QCOMPARE(MnemonicLetter(caption), letter);
    }

    // The command a translator runs: status 0 for a file that fits, 1 and the
    // report for one with a text too long.
    void commandExitStatus() {
        const QString tooLong = variantOfEnglish(
            QDir(scratch.path()), QStringLiteral("TooLong.lng"),
            {{"Settings|optUserAll",
              "For all the users of this computer, now and in the future, whoever they are"}});
        const QString command = QStringLiteral(PWFORGE_PROGRAM_DIR "pwforge-langcheck");

        QProcess fits;
        // The reference is passed both as --reference and as the file to check; because it fits,
        // the command must end with status 0.
        fits.start(command, {QStringLiteral("--reference"), kReference, kReference});
        QVERIFY(fits.waitForFinished(60000));
        QCOMPARE(fits.exitCode(), 0);

        QProcess fails;
        // With one fitting file and one failing file, the run as a whole ends with status 1, while
        // the report still covers each file.
        fails.start(command, {QStringLiteral("--reference"), kReference, kReference, tooLong});
        QVERIFY(fails.waitForFinished(60000));
        // Checking for a normal exit first keeps a crash from passing as status 1, because a
        // crashed process's exit code is not a status it returned.
        QCOMPARE(fails.exitStatus(), QProcess::NormalExit);
        QCOMPARE(fails.exitCode(), 1);
        const QString report = QString::fromUtf8(fails.readAllStandardOutput());
        // Each report line starts with the checked file's path; the option text is reported under
        // the control optUser_1, with its key lower-cased.
        QVERIFY2(
            report.contains(tooLong + QStringLiteral(": frmOpt.optUser_1 (settings|optuserall)")),
            qPrintable(report));
        QVERIFY2(report.contains(kReference + QStringLiteral(": fits")), qPrintable(report));
    }

    // On a system without the fonts the shipped Chinese and Japanese files
    // name, the check of the shipped files fails and says why: fontconfig
    // would quietly measure another font.
    void shippedFilesFailWithoutTheirFonts() {
        // This fontconfig file lists a single font folder and keeps its cache inside the scratch
        // folder, so the command sees only those fonts and writes no cache elsewhere.
        const QString config = scratch.filePath(QStringLiteral("fonts.conf"));
        writeFile(config, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                              scratch.filePath(QStringLiteral("fontcache")).toUtf8() +
                              "</cachedir></fontconfig>\n");
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // FONTCONFIG_FILE is set only in the child's environment, so the test process keeps the
        // system's own font setup.
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        check.setProcessEnvironment(environment);
        const QString shipped = QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language/");
        check.start(QStringLiteral(PWFORGE_PROGRAM_DIR "pwforge-langcheck"),
                    {QStringLiteral("--reference"), kReference, shipped + "Zhongwen.lng",
                     shipped + "Nihongo.lng"});
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 1);
        const QString report = QString::fromUtf8(check.readAllStandardOutput());
        for (const char* font : {"Zhongwen.lng: font \"WenQuanYi Micro Hei\" (FontName) is not "
                                 "installed",
                                 "Nihongo.lng: font \"IPAPGothic\" (FontName) is not installed"})
            QVERIFY2(report.contains(QLatin1String(font)), qPrintable(report));
    }
};

QTEST_MAIN(LangCheckTest)
#include "test_langcheck.moc"
