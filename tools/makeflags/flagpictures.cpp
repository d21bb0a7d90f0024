/*
 * Paints small flags pixel by pixel and packs them three to a picture as 8-bit indexed images.
 * Each flag is a Flag function that maps an inner row and column to a colour; helpers build stripe
 * patterns and overlay emblems, and the named functions paint single flags. threeFlags calls each
 * function for every pixel inside a one-pixel black frame and gives colours palette indices on
 * first use, starting from kFirstColours so those colours keep their indices. BuiltInFlagPicture
 * and LanguageFlagPictures are the entry points: they choose the flags and pair the pictures with
 * file names.
 */
#include "flagpictures.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kFlagWidth = 17;
constexpr int kFlagHeight = 11;
// Two transparent columns between flags make the picture 3 * 17 + 2 * 2 = 55 pixels wide.
constexpr int kGap = 2;

// Rows and columns below count from the frame: the inner area is rows 1-9
// and columns 1-15, its centre row 5, column 8.
constexpr int kCentreRow = 5;
constexpr int kCentreColumn = 8;

// Alpha 0 makes this the transparent entry; as the fill colour, it is what the gap columns keep.
constexpr QRgb kTransparent = qRgba(255, 0, 255, 0);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Gold = qRgb(255, 221, 62);
constexpr QRgb UnionBlue = qRgb(1, 33, 105);
constexpr QRgb UnionRed = qRgb(200, 16, 46);
constexpr QRgb Green = qRgb(22, 155, 98);
constexpr QRgb Orange = qRgb(255, 136, 62);
constexpr QRgb StripeRed = qRgb(178, 34, 52);
constexpr QRgb CantonBlue = qRgb(60, 59, 110);

// The first pictures were written with this colour table; keeping it at the
// start leaves their files unchanged. Colours of newer flags follow it.
const QList<QRgb> kFirstColours = {kTransparent, Black,      White,  Red,       Gold,      UnionBlue,
                                   UnionRed,     Green,      Orange, StripeRed, CantonBlue};

using Flag = std::function<QRgb(int row, int column)>;

// Squared so that no square root is needed: thresholds elsewhere are squared radii, e.g. 4 is a
// disc of radius 2.
int squaredDistance(int row, int column, int centreRow, int centreColumn) {
    return (row - centreRow) * (row - centreRow) + (column - centreColumn) * (column - centreColumn);
}

// A five-pixel star (a plus sign) around the given pixel.
bool isSmallStar(int row, int column, int starRow, int starColumn) {
    return squaredDistance(row, column, starRow, starColumn) <= 1;
}

// Inner rows 1-3, 4-6 and 7-9.
Flag horizontalThirds(QRgb top, QRgb middle, QRgb bottom) {
    // Flags are only called for inner pixels, so rows 0 and 10 never reach these comparisons.
    return [=](int row, int) { return row <= 3 ? top : row <= 6 ? middle : bottom; };
}

// Inner columns 1-5, 6-10 and 11-15.
Flag verticalThirds(QRgb left, QRgb middle, QRgb right) {
    return [=](int, int column) { return column <= 5 ? left : column <= 10 ? middle : right; };
}

// Two stripes: nine inner rows cannot be halved, the upper one gets rows 1-4.
Flag horizontalHalves(QRgb top, QRgb bottom) {
    return [=](int row, int) { return row <= 4 ? top : bottom; };
}

// `base` with `emblem` drawn over it wherever `covers` holds.
Flag withEmblem(Flag base, QRgb emblem, std::function<bool(int row, int column)> covers) {
    // covers is checked first, so base is evaluated only for pixels the emblem leaves free.
    return [=](int row, int column) { return covers(row, column) ? emblem : base(row, column); };
}

bool centreStar(int row, int column) {
    return isSmallStar(row, column, kCentreRow, kCentreColumn);
}

QRgb switzerland(int row, int column) {
    // A 3-wide, 7-tall upright and a 7-wide, 3-tall bar overlap in rows 4-6 and columns 7-9,
    // forming a plus with equal arms.
    const bool upright = row >= 2 && row <= 8 && column >= 7 && column <= 9;
    const bool crossbar = row >= 4 && row <= 6 && column >= 5 && column <= 11;
    return upright || crossbar ? White : Red;
}

QRgb unitedKingdom(int row, int column) {
    // Distance 0 from the centre row or column gives the red cross; distance 1 gives its white
    // edge.
    const int across = std::abs(column - kCentreColumn);
    const int down = std::abs(row - kCentreRow);
    if (across == 0 || down == 0)
        return UnionRed;
    if (across == 1 || down == 1)
        return White;
    // The diagonals run from the centre to the corners, 7 columns across for
    // 4 rows down; this is about 8 times a pixel's distance from them.
    const int offDiagonal = std::abs(across * 4 - down * 7);
    // Example: row 1, column 1 has across 7 and down 4, so |28 - 28| = 0, which is red; column 2
    // gives |24 - 28| = 4 and column 3 gives |20 - 28| = 8, both white.
    if (offDiagonal <= 3)
        return UnionRed;
    return offDiagonal <= 8 ? White : UnionBlue;
}

QRgb unitedStates(int row, int column) {
    // The canton covers rows 1-5 and columns 1-7; within rows 2-4 and columns 2-6, stars sit where
    // row + column is even, e.g. row 2, column 2 is a star and column 3 is blue.
    if (row <= 5 && column <= 7) {
        const bool star =
            row >= 2 && row <= 4 && column >= 2 && column <= 6 && (row + column) % 2 == 0;
        return star ? White : CantonBlue;
    }
    // Odd rows are red, so rows 1, 3, 5, 7 and 9 give five red and four white stripes outside the
    // canton.
    return row % 2 == 1 ? StripeRed : White;
}

QRgb spain(int row, int column) {
    // The emblem block in rows 4-6 and columns 4-5 uses the same red as the outer bands, rows 1-2
    // and 8-9.
    const bool arms = row >= 4 && row <= 6 && column >= 4 && column <= 5;
    if (arms)
        return qRgb(170, 21, 27);
    return row <= 2 || row >= 8 ? qRgb(170, 21, 27) : qRgb(241, 191, 0);
}

QRgb brazil(int row, int column) {
    // A disc of squared radius 4 sits at the centre. Around it the rhombus test weighs columns by
    // 4 and rows by 7: row 5 reaches 6 columns out (24), row 2 only one (4 + 21 = 25), and row 1
    // none (28 > 26).
    if (squaredDistance(row, column, kCentreRow, kCentreColumn) <= 4)
        return qRgb(0, 39, 118);
    const bool rhombus =
        4 * std::abs(column - kCentreColumn) + 7 * std::abs(row - kCentreRow) <= 26;
    return rhombus ? qRgb(255, 223, 0) : qRgb(0, 156, 59);
}

QRgb portugal(int row, int column) {
    // The arms sit on the border of the green and the red part.
    const int fromArms = squaredDistance(row, column, kCentreRow, 6);
    if (fromArms == 0)
        return White;
    if (fromArms <= 4)
        return qRgb(255, 221, 0);
    return column <= 6 ? qRgb(4, 106, 56) : qRgb(218, 41, 28);
}

QRgb angola(int row, int column) {
    const int fromEmblem = squaredDistance(row, column, kCentreRow, kCentreColumn);
    // Squared distances 0 and 1 are the centre and its four neighbours; skipping them leaves a
    // yellow ring on the red-black split.
    if (fromEmblem >= 2 && fromEmblem <= 4)
        return qRgb(255, 203, 0);
    return row <= 4 ? qRgb(204, 9, 47) : Black;
}

QRgb suriname(int row, int column) {
    // The star is checked first so that it lies over the red band of rows 4-6.
    if (centreStar(row, column))
        return qRgb(236, 200, 29);
    if (row <= 2 || row >= 8)
        return qRgb(55, 126, 63);
    return row == 3 || row == 7 ? White : qRgb(180, 10, 45);
}

QRgb czechia(int row, int column) {
    // The blue wedge reaches from the hoist to the centre.
    if ((column - 1) * 4 <= 7 * (4 - std::abs(row - kCentreRow)))
        return qRgb(17, 69, 126);
    return row <= 4 ? White : qRgb(215, 20, 26);
}

QRgb belarus(int row, int column) {
    // Columns 1-3 form the hoist strip: column 3 is white, column 2 white on odd rows, and the
    // rest red.
    if (column <= 3) {
        const bool ornament = column == 2 && row % 2 == 1;
        return ornament || column == 3 ? White : qRgb(200, 49, 62);
    }
    return row <= 6 ? qRgb(200, 49, 62) : qRgb(74, 163, 89);
}

QRgb kazakhstan(int row, int column) {
    const QRgb gold = qRgb(255, 236, 45);
    // The sun is a disc around row 4, column 9; the ornament is column 2 on odd rows.
    const bool sun = squaredDistance(row, column, 4, 9) <= 4;
    const bool ornament = column == 2 && row % 2 == 1;
    return sun || ornament ? gold : qRgb(0, 175, 202);
}

QRgb turkey(int row, int column) {
    // The crescent is the outer disc minus the inner disc, which is shifted one column right; on
    // row 5 this leaves columns 3 and 4 white.
    const bool outerDisc = squaredDistance(row, column, kCentreRow, 6) <= 10;
    const bool innerDisc = squaredDistance(row, column, kCentreRow, 7) <= 6;
    const bool star = isSmallStar(row, column, kCentreRow, 11);
    return star || (outerDisc && !innerDisc) ? White : qRgb(227, 10, 23);
}

QRgb china(int row, int column) {
    const bool bigStar = isSmallStar(row, column, 3, 3);
    // Four single pixels arc to the right of the plus-shaped star at row 3, column 3.
    const bool smallStar = (row == 1 && column == 6) || (row == 2 && column == 7) ||
                           (row == 4 && column == 7) || (row == 5 && column == 6);
    return bigStar || smallStar ? qRgb(255, 255, 0) : qRgb(238, 28, 37);
}

QRgb singapore(int row, int column) {
    // Rows 5-9 are white and rows 1-4 red, unlike horizontalHalves, which gives the upper part
    // rows 1-4 but its own colours.
    if (row >= 5)
        return White;
    const bool crescent = (column == 2 && (row == 2 || row == 3)) ||
                          (column == 3 && (row == 1 || row == 4));
    const bool stars = (row == 2 && column == 5) || (row == 3 && column == 6) ||
                       (row == 4 && column == 5);
    return crescent || stars ? White : qRgb(239, 51, 64);
}

QRgb malaysia(int row, int column) {
    // The canton covers rows 1-5 and columns 1-8; outside it, odd rows are red stripes.
    if (row <= 5 && column <= 8) {
        const bool crescent = (column == 3 && row >= 2 && row <= 4) ||
                              (column == 4 && (row == 1 || row == 5));
        const bool star = isSmallStar(row, column, 3, 6);
        return crescent || star ? qRgb(255, 204, 0) : qRgb(1, 0, 102);
    }
    return row % 2 == 1 ? qRgb(204, 0, 1) : White;
}

QRgb japan(int row, int column) {
    // A squared radius of 7 takes offsets such as (2, 1) at 5 but not (2, 2) at 8, so row 5 spans
    // columns 6-10.
    return squaredDistance(row, column, kCentreRow, kCentreColumn) <= 7 ? qRgb(188, 0, 45)
                                                                         : White;
}

QImage threeFlags(const std::array<Flag, 3>& flags) {
    QList<QRgb> colours = kFirstColours;
    // Looks a colour up and appends it on first use; since each call starts from a copy of
    // kFirstColours, each picture gets its own table.
    const auto colourIndex = [&colours](QRgb colour) {
        qsizetype index = colours.indexOf(colour);
        if (index < 0) {
            colours.append(colour);
            index = colours.size() - 1;
        }
        return uchar(index);
    };

    QImage picture(3 * kFlagWidth + 2 * kGap, kFlagHeight, QImage::Format_Indexed8);
    // Filling with the transparent index keeps the gap columns 17-18 and 36-37 transparent.
    picture.fill(colourIndex(kTransparent));
    for (int index = 0; index < 3; ++index) {
        // Flags start at columns 0, 19 and 38.
        const int left = index * (kFlagWidth + kGap);
        for (int row = 0; row < kFlagHeight; ++row) {
            uchar* line = picture.scanLine(row);
            for (int column = 0; column < kFlagWidth; ++column) {
                // The conditional operator evaluates only one branch, so a flag function is never
                // called for a frame pixel.
                const bool frame =
                    row == 0 || row == kFlagHeight - 1 || column == 0 || column == kFlagWidth - 1;
                line[left + column] = colourIndex(frame ? Black : flags[index](row, column));
            }
        }
    }
    // The table is set after painting so that it includes the colours appended during the loops.
    picture.setColorTable(colours);
    return picture;
}

QImage oneFlagThreeTimes(const Flag& flag) {
    return threeFlags({flag, flag, flag});
}

} // namespace

QImage BuiltInFlagPicture() {
    return threeFlags({horizontalThirds(Red, White, Red), horizontalThirds(Black, Red, Gold),
                       switzerland});
}

QList<LanguageFlagPicture> LanguageFlagPictures() {
    const QRgb french_blue = qRgb(0, 35, 149);
    const QRgb french_red = qRgb(237, 41, 57);
    const Flag belgium = verticalThirds(Black, qRgb(253, 218, 36), qRgb(239, 51, 64));
    // Both arms have length 1, giving the centre and its four neighbours.
    const auto centreCross = [](int row, int column) {
        return (row == kCentreRow && std::abs(column - kCentreColumn) <= 1) ||
               (column == kCentreColumn && std::abs(row - kCentreRow) <= 1);
    };
    // A 3 by 3 block: rows 4-6, columns 7-9.
    const auto centreSquare = [](int row, int column) {
        return std::abs(row - kCentreRow) <= 1 && std::abs(column - kCentreColumn) <= 1;
    };
    return {
        {QStringLiteral("English.gif"),
         threeFlags({unitedKingdom, verticalThirds(Green, White, Orange), unitedStates})},
        {QStringLiteral("Francais.gif"),
         threeFlags({verticalThirds(french_blue, White, french_red), belgium,
                     horizontalThirds(french_red, White, qRgb(0, 161, 222))})},
        {QStringLiteral("Espanol.gif"),
         threeFlags(
             {spain,
              withEmblem(verticalThirds(qRgb(0, 104, 71), White, qRgb(206, 17, 38)),
                         qRgb(140, 90, 50), centreCross),
              withEmblem(horizontalThirds(qRgb(116, 172, 223), White, qRgb(116, 172, 223)),
                         qRgb(246, 180, 14), centreStar)})},
        {QStringLiteral("Italiano.gif"),
         threeFlags({verticalThirds(qRgb(0, 146, 70), White, qRgb(206, 43, 55)), switzerland,
                     withEmblem(horizontalHalves(White, qRgb(94, 182, 228)), qRgb(230, 190, 60),
                                centreSquare)})},
        {QStringLiteral("PortuguesBrasil.gif"), threeFlags({brazil, portugal, angola})},
        {QStringLiteral("Nederlands.gif"),
         threeFlags({horizontalThirds(qRgb(174, 28, 40), White, qRgb(33, 70, 139)), belgium,
                     suriname})},
        {QStringLiteral("Polski.gif"), oneFlagThreeTimes(horizontalHalves(White, qRgb(220, 20, 60)))},
        {QStringLiteral("Cestina.gif"), oneFlagThreeTimes(czechia)},
        {QStringLiteral("Russkiy.gif"),
         threeFlags({horizontalThirds(White, qRgb(0, 57, 166), qRgb(213, 43, 30)), belarus,
                     kazakhstan})},
        {QStringLiteral("Ukrainska.gif"),
         oneFlagThreeTimes(horizontalHalves(qRgb(0, 87, 183), qRgb(255, 215, 0)))},
        {QStringLiteral("Turkce.gif"), oneFlagThreeTimes(turkey)},
        {QStringLiteral("Zhongwen.gif"), threeFlags({china, singapore, malaysia})},
        {QStringLiteral("Nihongo.gif"), oneFlagThreeTimes(japan)},
    };
}
