/*
 * Checks the flood fill on small images drawn as rows of characters. FromRows turns each character
 * into a pixel colour, FloodFill repaints the seed's region with the fill colour or a hatch style,
 * and ToRows maps the pixels back to characters so that whole images can be compared. The cases
 * cover closed and open regions, 4-connectivity across a diagonal wall, and exact colour matching.
 * They also cover seeds on a wall or outside the image, hatch patterns with their painted counts,
 * a fill whose target and fill colours are equal, and an image in a 24-bit format.
 */
#include "graph/flood_fill.h"

#include <QImage>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using linoveta::FloodFill;

// All three colours are opaque, and each is distinct so ToRows can tell them apart: white is the
// fill target, black bounds it, and grey marks painted pixels as 'o'.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kWall = 0xff000000;
constexpr QRgb kFill = 0xff808080;

// '#' is a wall, '.' white, 'w' near-white (254,255,255), which is a wall for a fill of white.
QImage FromRows(const std::vector<std::string> &rows)
{
    // The width comes from the first row, so rows must not be empty and each row needs at least
    // rows[0].size() characters.
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[y][x];
            // Any character other than '#' and 'w' becomes white, so an expected-image character
            // such as 'o' would draw white too.
            image.setPixel(x, y, c == '#' ? kWall : c == 'w' ? qRgb(254, 255, 255) : kWhite);
        }
    return image;
}

std::vector<std::string> ToRows(const QImage &image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off before comparing, and any colour that is not one of the three
            // named ones, near-white included, reads back as 'w'.
            const QRgb p = image.pixel(x, y) & RGB_MASK;
            row += p == (kWall & RGB_MASK) ? '#'
                : p == (kWhite & RGB_MASK) ? '.'
                : p == (kFill & RGB_MASK)  ? 'o'
                                           : 'w';
        }
        rows.push_back(row);
    }
    return rows;
}

// One table row holds a seed at (x, y), a fill style (0 is the solid fill these cases use) and the
// image expected after the fill.
struct FillCase {
    const char *what;
    std::vector<std::string> before;
    int x, y, style;
    std::vector<std::string> after;
};

TEST(FloodFillTest, FillsTheSeedsRegionOnly)
{
    // The diagonal wall is closed only through corners, so a 4-connected fill seeded at (0, 5)
    // stays below it. qRgb(254, 255, 255) is not exactly kWhite and so bounds the fill. A seed on
    // '#' does not match the target colour, so nothing is painted.
    const std::array<FillCase, 5> cases{{
        {"closed box",
         {"........", ".####...", ".#..#...", ".#..#...", ".####...", "........"},
         2,
         2,
         0,
         {"........", ".####...", ".#oo#...", ".#oo#...", ".####...", "........"}},
        {"outside the box fills around it",
         {"......", ".###..", ".#.#..", ".###..", "......"},
         0,
         0,
         0,
         {"oooooo", "o###oo", "o#.#oo", "o###oo", "oooooo"}},
        {"a diagonal wall holds a 4-connected fill",
         {"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"},
         0,
         5,
         0,
         {"#.....", "o#....", "oo#...", "ooo#..", "oooo#.", "ooooo#"}},
        {"near-white is a wall too",
         {"..w...", "..w...", "..w..."},
         0,
         1,
         0,
         {"oow...", "oow...", "oow..."}},
        {"seed on a wall does nothing", {"..#..", "..#.."}, 2, 0, 0, {"..#..", "..#.."}},
    }};
    for (const auto &c : cases) {
        QImage image = FromRows(c.before);
        // The target is kWhite: only pixels of exactly that colour, connected to the seed through
        // edges, become kFill. The returned count is not checked here.
        FloodFill(image, c.x, c.y, kWhite, kFill, c.style);
        EXPECT_EQ(ToRows(image), c.after) << c.what;
    }
}

TEST(FloodFillTest, SeedOutsideTheImageDoesNothing)
{
    // Each seed lies one step past an edge of the 8 x 8 image: either a coordinate of -1 or one
    // equal to the width or height.
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {0, -1}, {8, 0}, {0, 8}}}) {
        QImage image = FromRows(std::vector<std::string>(8, "........"));
        EXPECT_EQ(FloodFill(image, x, y, kWhite, kFill, 0), 0);
        EXPECT_EQ(ToRows(image), std::vector<std::string>(8, "........"));
    }
}

TEST(FloodFillTest, HatchesAreEightByEightPatternsAndTransparentPaintsNothing)
{
    struct Case {
        int style;
        std::vector<std::string> firstRows; // rows 0..1 of a 10 x 9 white image after the fill
        long painted;
    };
    // The counts are the painted pixels of the 10 x 9 image. Style 2 paints rows 0 and 8 (2 x 10 =
    // 20) and style 3 paints columns 0 and 8 (2 x 9 = 18). Style 5 paints the cells where x - y is
    // a multiple of 8: two each in rows 0, 1 and 8 and one in each of rows 2 to 7, giving 12.
    const std::array<Case, 4> cases{{
        {1, {"..........", ".........."}, 0},
        {2, {"oooooooooo", ".........."}, 20}, // rows 0 and 8
        {3, {"o.......o.", "o.......o."}, 18}, // columns 0 and 8
        {5, {"o.......o.", ".o.......o"}, 12}, // "\\" diagonals
    }};
    for (const auto &c : cases) {
        QImage image = FromRows(std::vector<std::string>(9, ".........."));
        // The seed (4, 4) need not lie on a hatch line; the whole white image is one region, and
        // only the pixels the hatch paints are counted.
        const long painted = FloodFill(image, 4, 4, kWhite, kFill, c.style);
        const auto rows = ToRows(image);
        EXPECT_EQ(rows[0], c.firstRows[0]) << c.style;
        EXPECT_EQ(rows[1], c.firstRows[1]) << c.style;
        EXPECT_EQ(painted, c.painted) << c.style;
    }
}

TEST(FloodFillTest, AHatchInsideAClosedBoxStaysInsideAndEnds)
{
    QImage image = FromRows({"##########", "#........#", "#........#", "#........#", "##########"});
    // Every painted pixel still matches the target colour here, so the test passes only if the
    // fill ends anyway; the image is left white for the hatch below.
    FloodFill(image, 3, 2, kWhite, kWhite, 0); // filling white with white must still end
    // Style 6 is the cross hatch, and it paints white pixels only, so the walls in rows 0 and 4
    // stay '#'.
    FloodFill(image, 3, 2, kWhite, kFill, 6);
    const auto rows = ToRows(image);
    EXPECT_EQ(rows[0], "##########");
    EXPECT_EQ(rows[1], "#.......o#"); // column 8 of the cross hatch; column 0 is the wall
    EXPECT_EQ(rows[4], "##########");
}

TEST(FloodFillTest, WorksOnOtherImageFormats)
{
    // The conversion makes the fill work on a 24-bit format; 10 of the 12 pixels are white and
    // connected to the corner seed.
    QImage image = FromRows({"....", ".##.", "...."}).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(FloodFill(image, 0, 0, kWhite, kFill, 0), 10);
    // The fill must leave the image in its own format rather than convert it.
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixel(3, 2) & RGB_MASK, kFill & RGB_MASK);
    EXPECT_EQ(image.pixel(1, 1) & RGB_MASK, kWall & RGB_MASK);
}

} // namespace
