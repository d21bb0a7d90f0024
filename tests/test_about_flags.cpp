/*
 * Checks the flag images shipped with the program against pixel rules. The built-in flag is
 * compared pixel by pixel with expectedBuiltInPixel. Each language flag found in the resources
 * folder is checked only for the shared layout: black frames, transparent gap columns and fully
 * opaque insides. Both tests read paths through PWFORGE_SOURCE_DIR, which must be a string literal
 * ending in a separator because it is joined to the relative path by literal concatenation.
 */
#include <QDir>
#include <QImage>
#include <QTest>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGold = qRgb(255, 221, 62);

// The built-in flag, pixel by pixel: Austria, Germany, Switzerland, 17 x 11
// each, black frames, two transparent columns between them. 0 = transparent.
QRgb expectedBuiltInPixel(int x, int y) {
    // Each flag with its two gap columns takes 19 columns, so x=40 gives flag 2, column 2. The
    // image is 3*19-2 = 55 wide, so the last flag has no trailing gap inside it.
    const int flag = x / 19;
    const int column = x % 19;
    if (column >= 17)
        return 0;
    // The frame is tested before the stripes, so the stripe rules below only ever see rows 1 to 9
    // and columns 1 to 15.
    if (y == 0 || y == 10 || column == 0 || column == 16)
        return kBlack;
    // For y in 1..9 this gives 0, 1 or 2. For example, y=5 gives 4/3 = 1, the middle stripe.
    const int third = (y - 1) / 3; // inner rows 1-3, 4-6, 7-9
    switch (flag) {
    case 0:
        return third == 1 ? kWhite : kRed;
    case 1:
        // Stripes from top to bottom: black, red, gold. The index stays within 0..2 because of the
        // range shown above.
        return std::array{kBlack, kRed, kGold}[third];
    default: {
        // The vertical bar covers columns 7-9 and rows 2-8, and the horizontal bar covers rows 4-6
        // and columns 5-11. Both are centred on column 8, row 5.
        const bool cross = (y >= 2 && y <= 8 && column >= 7 && column <= 9) ||
                           (y >= 4 && y <= 6 && column >= 5 && column <= 11);
        return cross ? kWhite : kRed;
    }
    }
}

} // namespace

class AboutFlagsTest : public QObject {
    Q_OBJECT

private slots:
    void builtInFlagFollowsPixelRules_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("committed file") << PWFORGE_SOURCE_DIR "resources/flag-intern.gif";
    }

    void builtInFlagFollowsPixelRules() {
        QFETCH(QString, path);
        // Converting to ARGB32 makes pixel() return a real alpha value, so the opaque values built
        // with qRgb (alpha 255) can be compared exactly.
        const QImage flag = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(flag.size(), QSize(55, 11));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 55; ++x) {
                const QRgb expected = expectedBuiltInPixel(x, y);
                const QRgb actual = flag.pixel(x, y);
                const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
                // For transparent pixels only alpha is checked, because their colour channels
                // carry no meaning.
                if (expected == 0)
                    QVERIFY2(qAlpha(actual) == 0, qPrintable(where));
                else
                    QVERIFY2(actual == expected, qPrintable(where));
            }
    }

    // Every shipped language file's flag has the framing of the built-in one.
    void languageFlagsHaveFramesAndSeparators_data() {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(PWFORGE_SOURCE_DIR "resources/Language"));
        const QStringList names = folder.entryList({QStringLiteral("*.gif")}, QDir::Files);
        // This fails the data step if English.gif is missing, so an empty folder cannot leave the
        // test with no rows and let it pass.
        QVERIFY(names.contains(QStringLiteral("English.gif")));
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void languageFlagsHaveFramesAndSeparators() {
        QFETCH(QString, path);
        const QImage flag = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(flag.size(), QSize(55, 11));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 55; ++x) {
                // Same column split as in expectedBuiltInPixel. Inside the frame any colour is
                // accepted, as long as the pixel is fully opaque.
                const int column = x % 19;
                const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
                if (column >= 17)
                    QVERIFY2(qAlpha(flag.pixel(x, y)) == 0, qPrintable(where));
                else if (y == 0 || y == 10 || column == 0 || column == 16)
                    QVERIFY2(flag.pixel(x, y) == kBlack, qPrintable(where));
                else
                    QVERIFY2(qAlpha(flag.pixel(x, y)) == 255, qPrintable(where));
            }
    }
};

QTEST_MAIN(AboutFlagsTest)
#include "test_about_flags.moc"
