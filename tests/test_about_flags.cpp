#include "resources/flags/flagpictures.h"
#include "resources/flags/gifwriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGold = qRgb(255, 221, 62);

// The built-in flag, pixel by pixel: Austria, Germany, Switzerland, 17 x 11
// each, black frames, two transparent columns between them. 0 = transparent.
QRgb expectedBuiltInPixel(int x, int y) {
    const int flag = x / 19;
    const int column = x % 19;
    if (column >= 17)
        return 0;
    if (y == 0 || y == 10 || column == 0 || column == 16)
        return kBlack;
    const int third = (y - 1) / 3; // inner rows 1-3, 4-6, 7-9
    switch (flag) {
    case 0:
        return third == 1 ? kWhite : kRed;
    case 1:
        return std::array{kBlack, kRed, kGold}[third];
    default: {
        const bool cross = (y >= 2 && y <= 8 && column >= 7 && column <= 9) ||
                           (y >= 4 && y <= 6 && column >= 5 && column <= 11);
        return cross ? kWhite : kRed;
    }
    }
}

QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage decodeGif(const QByteArray& gif) {
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QImage indexedImage(int width, int height, const QList<QRgb>& colours) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(colours);
    image.fill(0);
    return image;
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
        const QImage flag = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(flag.size(), QSize(55, 11));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 55; ++x) {
                const QRgb expected = expectedBuiltInPixel(x, y);
                const QRgb actual = flag.pixel(x, y);
                const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
                if (expected == 0)
                    QVERIFY2(qAlpha(actual) == 0, qPrintable(where));
                else
                    QVERIFY2(actual == expected, qPrintable(where));
            }
    }

    void englishFlagHasFramesAndSeparators() {
        const QImage flag = QImage(PWFORGE_SOURCE_DIR "resources/Language/English.gif")
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(flag.size(), QSize(55, 11));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 55; ++x) {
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

    void generatorReproducesCommittedFiles_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("path");
        QTest::newRow("built-in") << BuiltInFlagPicture()
                                  << PWFORGE_SOURCE_DIR "resources/flag-intern.gif";
        QTest::newRow("English") << EnglishFlagPicture()
                                 << PWFORGE_SOURCE_DIR "resources/Language/English.gif";
    }

    void generatorReproducesCommittedFiles() {
        QFETCH(QImage, picture);
        QFETCH(QString, path);
        const QByteArray committed = fileContent(path);
        QVERIFY(!committed.isEmpty());
        QVERIFY2(WriteGif(picture) == committed,
                 "the committed picture is out of date: build the target regenerate-flags");
    }

    void gifDecodesToTheSamePixels_data() {
        QTest::addColumn<QImage>("image");

        QTest::newRow("one pixel, one colour") << indexedImage(1, 1, {qRgb(10, 20, 30)});

        QImage transparent = indexedImage(3, 2, {qRgb(1, 2, 3), qRgba(0, 0, 0, 0)});
        transparent.setPixel(1, 0, 1);
        transparent.setPixel(2, 1, 1);
        QTest::newRow("transparent colour") << transparent;

        QImage fiveColours =
            indexedImage(7, 5, {kBlack, kRed, kWhite, kGold, qRgb(0, 0, 255)}); // table padded to 8
        for (int i = 0; i < 35; ++i)
            fiveColours.setPixel(i % 7, i / 7, uint(i % 5));
        QTest::newRow("colour table padded") << fiveColours;

        QTest::newRow("long run of one colour") << indexedImage(2000, 3, {kRed, kWhite});

        // Random pixels fill the code table many times over: code widths up
        // to 12 bits and the restarts after a full table.
        QList<QRgb> palette;
        for (int i = 0; i < 256; ++i)
            palette.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
        QImage noise = indexedImage(300, 200, palette);
        QRandomGenerator random(42);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.bounded(256));
        QTest::newRow("random pixels, 256 colours") << noise;

        QImage fewColours = indexedImage(400, 100, {kBlack, kRed, kWhite});
        for (int y = 0; y < fewColours.height(); ++y)
            for (int x = 0; x < fewColours.width(); ++x)
                fewColours.setPixel(x, y, random.bounded(3));
        QTest::newRow("random pixels, 3 colours") << fewColours;
    }

    void gifDecodesToTheSamePixels() {
        QFETCH(QImage, image);
        const QByteArray gif = WriteGif(image);
        QVERIFY(gif.startsWith("GIF89a"));
        QVERIFY(gif.endsWith(';'));
        const QImage decoded = decodeGif(gif);
        QCOMPARE(decoded.size(), image.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = image.color(image.pixelIndex(x, y));
                const QRgb actual = decoded.pixel(x, y);
                if (qAlpha(expected) == 0)
                    QCOMPARE(qAlpha(actual), 0);
                else if (actual != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(actual, 8, 16)
                                         .arg(expected, 8, 16)));
            }
    }

    void unsuitableImagesGiveNoFile() {
        QVERIFY(WriteGif(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
        QVERIFY(WriteGif(QImage(4, 4, QImage::Format_Indexed8)).isEmpty()); // no colours
        QImage outsideTable = indexedImage(2, 2, {kBlack, kWhite});
        outsideTable.scanLine(1)[1] = 5;
        QVERIFY(WriteGif(outsideTable).isEmpty());
    }
};

QTEST_MAIN(AboutFlagsTest)
#include "test_about_flags.moc"
