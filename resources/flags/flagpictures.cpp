/*
 * Draws the built-in three-flag pictures as 8-bit indexed images. Each flag is a function from a
 * pixel's row and column to a palette index. threeFlags calls it for every pixel inside the
 * one-pixel black frame and writes the returned index straight into the scan line, so each Colour
 * value must equal the position of its entry in colourTable.
 */
#include "flagpictures.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kFlagWidth = 17;
constexpr int kFlagHeight = 11;
constexpr int kGap = 2;

// The values double as palette indices, which is why the enum is uchar and ColourCount sizes the
// table.
enum Colour : uchar {
    Transparent,
    Black,
    White,
    Red,
    Gold,
    UnionBlue,
    UnionRed,
    Green,
    Orange,
    StripeRed,
    CantonBlue,
    ColourCount
};

QList<QRgb> colourTable() {
    QList<QRgb> table(ColourCount);
    // Index 0 has alpha 0, so filling with Transparent leaves the gaps between the flags
    // see-through.
    table[Transparent] = qRgba(255, 0, 255, 0);
    table[Black] = qRgb(0, 0, 0);
    table[White] = qRgb(255, 255, 255);
    table[Red] = qRgb(255, 0, 0);
    table[Gold] = qRgb(255, 221, 62);
    table[UnionBlue] = qRgb(1, 33, 105);
    table[UnionRed] = qRgb(200, 16, 46);
    table[Green] = qRgb(22, 155, 98);
    table[Orange] = qRgb(255, 136, 62);
    table[StripeRed] = qRgb(178, 34, 52);
    table[CantonBlue] = qRgb(60, 59, 110);
    return table;
}

// The colour of the pixel in `row` and `column` (0-based, frame included)
// inside a flag's black frame.
using Flag = std::function<Colour(int row, int column)>;

// Inner rows 1-3, 4-6 and 7-9.
Flag horizontalThirds(Colour top, Colour middle, Colour bottom) {
    return [=](int row, int) { return row <= 3 ? top : row <= 6 ? middle : bottom; };
}

// Inner columns 1-5, 6-10 and 11-15.
Flag verticalThirds(Colour left, Colour middle, Colour right) {
    return [=](int, int column) { return column <= 5 ? left : column <= 10 ? middle : right; };
}

Colour switzerland(int row, int column) {
    // The cross is an upright over rows 2-8 and columns 7-9 plus a crossbar over rows 4-6 and
    // columns 5-11, both centred on row 5, column 8.
    const bool upright = row >= 2 && row <= 8 && column >= 7 && column <= 9;
    const bool crossbar = row >= 4 && row <= 6 && column >= 5 && column <= 11;
    return upright || crossbar ? White : Red;
}

Colour unitedKingdom(int row, int column) {
    // Distances from the centre pixel at row 5, column 8. The centre row and column are red and
    // those next to them white.
    const int across = std::abs(column - 8);
    const int down = std::abs(row - 5);
    if (across == 0 || down == 0)
        return UnionRed;
    if (across == 1 || down == 1)
        return White;
    // The diagonals run from the centre to the corners, 7 columns across for
    // 4 rows down; this is about 8 times a pixel's distance from them.
    const int offDiagonal = std::abs(across * 4 - down * 7);
    // For row 1, column 1: across is 7 and down is 4, so 28 - 28 = 0, which is on the diagonal and
    // red. Values from 4 to 8 give the white edging.
    if (offDiagonal <= 3)
        return UnionRed;
    return offDiagonal <= 8 ? White : UnionBlue;
}

Colour unitedStates(int row, int column) {
    // The canton covers rows 0-5 and columns 0-7, frame included. Stars are the pixels with an
    // even row + column sum within rows 2-4 and columns 2-6.
    if (row <= 5 && column <= 7) {
        const bool star =
            row >= 2 && row <= 4 && column >= 2 && column <= 6 && (row + column) % 2 == 0;
        return star ? White : CantonBlue;
    }
    // Odd rows are red, so rows 1, 3, 5, 7 and 9 inside the frame are stripes.
    return row % 2 == 1 ? StripeRed : White;
}

QImage threeFlags(const std::array<Flag, 3>& flags) {
    // 3 * 17 + 2 * 2 = 55 pixels wide.
    QImage picture(3 * kFlagWidth + 2 * kGap, kFlagHeight, QImage::Format_Indexed8);
    picture.setColorTable(colourTable());
    picture.fill(Transparent);
    for (int index = 0; index < 3; ++index) {
        // Flags start at columns 0, 19 and 38.
        const int left = index * (kFlagWidth + kGap);
        for (int row = 0; row < kFlagHeight; ++row) {
            uchar* line = picture.scanLine(row);
            for (int column = 0; column < kFlagWidth; ++column) {
                const bool frame =
                    row == 0 || row == kFlagHeight - 1 || column == 0 || column == kFlagWidth - 1;
                line[left + column] = frame ? Black : flags[index](row, column);
            }
        }
    }
    return picture;
}

} // namespace

QImage BuiltInFlagPicture() {
    return threeFlags(
        {horizontalThirds(Red, White, Red), horizontalThirds(Black, Red, Gold), switzerland});
}

QImage EnglishFlagPicture() {
    return threeFlags({unitedKingdom, verticalThirds(Green, White, Orange), unitedStates});
}
