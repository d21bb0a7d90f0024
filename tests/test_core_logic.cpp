// The main window's widget-free logic, tested through its seams: the salt
// indices with a fixed random source, and the listing of the language folder.

#include "core/languagefolder.h"
#include "core/saltindices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Indices = std::array<int, 2>;
// Registers the two-int array so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Indices)

class CoreLogicTest : public QObject {
    Q_OBJECT

private slots:
    // The random source hands out 7, then 41: a drawn index shows which draw it took.
    void saltIndices_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Indices>("expected");
        // Together these rows show the alphabet order: 'a'..'z' give 0..25, 'A'..'Z' 26..51 ('G'
        // is 32), '0'..'9' from 52, '.' 62 and '/' 63.
        QTest::newRow("first and last of the alphabet") << "a/" << Indices{0, 63};
        QTest::newRow("upper case and digit") << "Z0" << Indices{51, 52};
        // Both positions are drawn, in order: 7, then 41.
        QTest::newRow("empty") << "" << Indices{7, 41};
        // A typed 'G' fixes the first index at 32, and the second position uses the first draw, 7,
        // so a draw is taken only for a position that needs one.
        QTest::newRow("one character") << "G" << Indices{32, 7};
        // Spaces around the text are trimmed away, but a tab is kept: in "\tc" the tab fills the
        // first position with a draw and 'c' gives 2.
        QTest::newRow("spaces around it") << " c " << Indices{2, 7};
        QTest::newRow("tab is no space") << "\tc" << Indices{7, 2};
        QTest::newRow("outside the alphabet") << "-ä" << Indices{7, 41};
        QTest::newRow("hash sign") << "#." << Indices{7, 62};
        QTest::newRow("only the first two count") << "abc" << Indices{0, 1};
        // The key emoji is two UTF-16 units, and both lie outside the alphabet, so both positions
        // are drawn.
        QTest::newRow("character outside the BMP") << QString::fromUtf8("🔑") << Indices{7, 41};
    }
    void saltIndices() {
        QFETCH(QString, typed);
        QFETCH(Indices, expected);
        // next counts the draws; a third draw would read 99, which no expected row contains.
        const int draws[] = {7, 41, 99};
        int next = 0;
        const Indices indices = SaltIndices(typed, [&] { return draws[next++]; });
        QCOMPARE(indices, expected);
    }

    // If the draws are uniform, the chance that any of the 64 values is never seen in 5000 draws
    // is about 64·(63/64)^5000, below 1e-32.
    void systemRandomIndexCoversTheAlphabet() {
        QSet<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int index = SystemRandomSaltIndex();
            QVERIFY(index >= 0 && index <= 63);
            seen.insert(index);
        }
        QCOMPARE(seen.size(), 64);
    }

    // Only names ending in ".lng" in any case are kept, and only for regular files or symlinks to
    // them. Hidden names, other suffixes, a folder, a FIFO and a broken link are left out, and the
    // result is sorted with upper case before lower case.
    void languageFolderListing() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        for (const char* name :
             {"b.lng", "A.lng", "a.lng", "c.LNG", ".hidden.lng", "notes.txt", "lng", "x.lng.bak"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(dir.mkdir(QStringLiteral("folder.lng")));
        // mkfifo comes from sys/stat.h, so this test builds only on POSIX systems.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.lng"))), 0600) == 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("broken.lng"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.lng")),
                            dir.filePath(QStringLiteral("linked.lng"))));

        QCOMPARE(LanguageFileNames(folder.path() + QLatin1Char('/')),
                 QStringList({"A.lng", "a.lng", "b.lng", "c.LNG", "linked.lng"}));
        // A folder that does not exist, or a path to a plain file, gives an empty list and no
        // error.
        QCOMPARE(LanguageFileNames(dir.filePath(QStringLiteral("missing/"))), QStringList());
        QCOMPARE(LanguageFileNames(dir.filePath(QStringLiteral("b.lng"))), QStringList());
    }

    // A non-empty display name is used; otherwise ".lng" in any case is cut from the file name,
    // and any other name is shown whole. A caption longer than 40 UTF-16 units becomes 39 units
    // plus an ellipsis.
    void menuCaption_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("display name") << "en.lng"
                                      << "English"
                                      << "English";
        QTest::newRow("unreadable file") << "Deutsch.LNG"
                                         << ""
                                         << "Deutsch";
        QTest::newRow("other extension") << "odd.txt"
                                         << ""
                                         << "odd.txt";
        const QString forty = QString(40, QLatin1Char('n'));
        QTest::newRow("40 characters stay") << "x.lng" << forty << forty;
        QTest::newRow("41 are elided") << "x.lng" << forty + QLatin1Char('!')
                                       << QString(39, QLatin1Char('n')) + QChar(0x2026);
        QTest::newRow("300 are elided") << "x.lng" << QString(300, QLatin1Char('w'))
                                        << QString(39, QLatin1Char('w')) + QChar(0x2026);
        // U+1F600 takes two UTF-16 units; the cut must not split it
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        // 38 'e's plus two emoji make 42 units; cutting at 39 would split the first emoji's
        // surrogate pair, so only 38 units stay before the ellipsis.
        QTest::newRow("no split character") << "x.lng" << QString(38, QLatin1Char('e')) + emoji + emoji
                                            << QString(38, QLatin1Char('e')) + QChar(0x2026);
    }
    void menuCaption() {
        QFETCH(QString, fileName);
        QFETCH(QString, displayName);
        QFETCH(QString, caption);
        QCOMPARE(LanguageMenuCaption(fileName, displayName), caption);
    }
};

// Creates a core application without the GUI, which is enough for this widget-free logic.
QTEST_GUILESS_MAIN(CoreLogicTest)
#include "test_core_logic.moc"
