// The GIF writer, and the committed pictures are what the painter draws now.
#include "flagpictures.h"
#include "gifwriter.h"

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

QByteArray fileContent(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, which the caller treats as a missing
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Converting to ARGB32 lets every decoded pixel be compared as a QRgb, alpha included.
QImage decodeGif(const QByteArray& gif) {
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QImage indexedImage(int width, int height, const QList<QRgb>& colours) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(colours);
    // Index 0 everywhere, so a fresh image is one colour: the first table entry.
    image.fill(0);
    return image;
}

} // namespace

class MakeFlagsTest : public QObject {
    Q_OBJECT

private slots:
    void generatorReproducesCommittedFiles_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("path");
        // RESOURCES_DIR joins the file name as adjacent string literals at compile time.
        QTest::newRow("built-in") << BuiltInFlagPicture() << RESOURCES_DIR "flag-intern.gif";
        for (const LanguageFlagPicture& flag : LanguageFlagPictures())
            QTest::newRow(qPrintable(flag.fileName))
                << flag.picture << QStringLiteral(RESOURCES_DIR "Language/") + flag.fileName;
    }

    void generatorReproducesCommittedFiles() {
        QFETCH(QImage, picture);
        QFETCH(QString, path);
        // 55 by 11 is three 17 by 11 flags plus two 2-column gaps.
        QCOMPARE(picture.size(), QSize(55, 11));
        const QByteArray committed = fileContent(path);
        QVERIFY2(!committed.isEmpty(), qPrintable(path));
        // Byte-for-byte equality, so any change in painting or encoding fails here.
        QVERIFY2(WriteGif(picture) == committed,
                 "the committed picture is out of date: run makeflags on the resources folder");
    }

    void gifDecodesToTheSamePixels_data() {
        QTest::addColumn<QImage>("image");

        // A single colour, which the writer pads to the two entries GIF needs.
        QTest::newRow("one pixel, one colour") << indexedImage(1, 1, {qRgb(10, 20, 30)});

        QImage transparent = indexedImage(3, 2, {qRgb(1, 2, 3), qRgba(0, 0, 0, 0)});
        // Entry 1 has alpha 0, so it becomes the transparent colour; pixels (1,0) and (2,1) use
        // it.
        transparent.setPixel(1, 0, 1);
        transparent.setPixel(2, 1, 1);
        QTest::newRow("transparent colour") << transparent;

        QImage fiveColours =
            indexedImage(7, 5, {kBlack, kRed, kWhite, kGold, qRgb(0, 0, 255)}); // table padded to 8
        // Walks the pixels row by row; e.g. i = 12 sets pixel (5, 1) to index 2.
        for (int i = 0; i < 35; ++i)
            fiveColours.setPixel(i % 7, i / 7, uint(i % 5));
        QTest::newRow("colour table padded") << fiveColours;

        // 6000 pixels of one index build ever longer strings in the code table without random
        // data.
        QTest::newRow("long run of one colour") << indexedImage(2000, 3, {kRed, kWhite});

        // Random pixels fill the code table many times over: code widths up
        // to 12 bits and the restarts after a full table.
        QList<QRgb> palette;
        for (int i = 0; i < 256; ++i)
            palette.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
        QImage noise = indexedImage(300, 200, palette);
        // A fixed seed keeps the rows the same on every run; the 3-colour image below continues
        // the same sequence.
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
                // For transparent pixels only alpha is compared, as their decoded colour channels
                // are not checked.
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
        // Three refusals: a non-indexed format, an indexed image with an empty table, and a pixel
        // index outside the table.
        QVERIFY(WriteGif(QImage(4, 4, QImage::Format_RGB32)).isEmpty());
        QVERIFY(WriteGif(QImage(4, 4, QImage::Format_Indexed8)).isEmpty()); // no colours
        QImage outsideTable = indexedImage(2, 2, {kBlack, kWhite});
        // Writing the scan line directly stores index 5 at pixel (1, 1), outside the two-entry
        // table.
        outsideTable.scanLine(1)[1] = 5;
        QVERIFY(WriteGif(outsideTable).isEmpty());
    }
};

QTEST_MAIN(MakeFlagsTest)
#include "test_makeflags.moc"
