/*
 * Tests the software raster behind GraphicsAdapter on a 640 by 480 VGA screen: lines in every
 * octant, thick lines and circles, arcs, viewport clipping, the background colour, saving and
 * restoring images, clearing a viewport, whole-row reads and writes, and the reset done by
 * setGraphMode. Checks either compare frameArt pictures or walk setPixels, and since each test
 * starts from a fresh screen every set pixel comes from the drawing under test. Display memory
 * reaches below the visible rows, and several tests read or put images there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/graphics_adapter.h"
#include "tests/platform/graphics/frame_art.h"

namespace varnel::platform {
namespace {

using testing::countSet;
using testing::frameArt;
using testing::setPixels;

// Opens driver 9 mode 2, which the mode tests show is 480 rows high; returned by value, so each
// test draws on a screen of its own.
GraphicsAdapter vgaScreen() {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    return graphics;
}

struct LineCase {
    int dx, dy;
};

class LineOctants : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOctants, JoinsTheEndsWithOnePixelPerStepOfTheMainDirection) {
    auto graphics = vgaScreen();
    const auto [dx, dy] = GetParam();
    graphics.line(200, 200, 200 + dx, 200 + dy);
    const auto pixels = setPixels(graphics, 0, 0, 639, 479);
    // One pixel per step along the longer axis: LineCase{40, 7} sets 41 pixels, and the 0,0 case
    // sets one.
    EXPECT_EQ(static_cast<int>(pixels.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
    EXPECT_EQ(graphics.pixel(200, 200), 15);
    EXPECT_EQ(graphics.pixel(200 + dx, 200 + dy), 15);
    // Every pixel lies close to the ideal line.
    for (auto [x, y] : pixels) {
        // A zero-length line has no direction, and the distance below would divide by zero.
        if (dx == 0 && dy == 0) break;
        // Perpendicular distance to the ideal line through the start, from the cross product
        // divided by the line's length.
        const double distance = std::abs(dy * (x - 200) - dx * (y - 200)) / std::hypot(dx, dy);
        EXPECT_LE(distance, 0.75) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllOctants, LineOctants,
                         ::testing::Values(LineCase{40, 7}, LineCase{7, 40}, LineCase{-7, 40}, LineCase{-40, 7},
                                           LineCase{-40, -7}, LineCase{-7, -40}, LineCase{7, -40}, LineCase{40, -7},
                                           LineCase{30, 30}, LineCase{0, -25}, LineCase{-25, 0}, LineCase{0, 0}));

TEST(GraphicsRaster, ThickLinesAreThreePixelsAcrossTheirDirection) {
    auto graphics = vgaScreen();
    // Thick widens a line across its direction only: the horizontal line covers x 10..14 on rows
    // 9..11 and the vertical one x 29..31 on rows 10..13, with nothing beyond either end.
    graphics.setLineStyle(LineWidth::Thick);
    graphics.line(10, 10, 14, 10);
    graphics.line(30, 10, 30, 13);
    EXPECT_EQ(frameArt(graphics, 8, 8, 32, 15), (std::vector<std::string>{
                                                    ".........................",
                                                    "..#####..................",
                                                    "..#####..............###.",
                                                    "..#####..............###.",
                                                    ".....................###.",
                                                    ".....................###.",
                                                    ".........................",
                                                    ".........................",
                                                }));
}

TEST(GraphicsRaster, CircleOfRadiusTenKeepsItsDistanceAndBounds) {
    auto graphics = vgaScreen();
    graphics.circle(100, 100, 10);
    const auto pixels = setPixels(graphics, 0, 0, 639, 479);
    ASSERT_FALSE(pixels.empty());
    // Radius 10 around 100,100 must reach exactly 90 and 110 on both axes, and each pixel must lie
    // within 0.6 of that radius.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (auto [x, y] : pixels) {
        EXPECT_NEAR(std::hypot(x - 100, y - 100), 10.0, 0.6);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 90);
    EXPECT_EQ(right, 110);
    EXPECT_EQ(top, 90);
    EXPECT_EQ(bottom, 110);
}

TEST(GraphicsRaster, SmallCircles) {
    auto graphics = vgaScreen();
    graphics.circle(10, 10, 2);
    graphics.setLineStyle(LineWidth::Thick);
    // A thick circle of radius 1 fills a 5 by 5 block at x 18..22 with its corners blank, while
    // the normal radius-2 circle stays a hollow ring.
    graphics.circle(20, 10, 1);
    EXPECT_EQ(frameArt(graphics, 7, 7, 23, 13), (std::vector<std::string>{
                                                    ".................",
                                                    "..###.......###..",
                                                    ".#...#.....#####.",
                                                    ".#...#.....#####.",
                                                    ".#...#.....#####.",
                                                    "..###.......###..",
                                                    ".................",
                                                }));
}

struct ArcCase {
    int start, end;
    // onArc offsets must be set after drawing and offArc offsets must stay clear.
    std::vector<std::pair<int, int>> onArc;   // offsets from the centre, y down
    std::vector<std::pair<int, int>> offArc;
};

class Arcs : public ::testing::TestWithParam<ArcCase> {};

TEST_P(Arcs, RunCounterClockwiseFromTheRightWithYUp) {
    auto graphics = vgaScreen();
    const auto& arc = GetParam();
    // Angles are in degrees from the right, counter-clockwise with y up, so screen offset 0,-10
    // lies at 90.
    graphics.arc(100, 100, arc.start, arc.end, 10);
    for (auto [dx, dy] : arc.onArc) EXPECT_EQ(graphics.pixel(100 + dx, 100 + dy), 15) << dx << "," << dy;
    for (auto [dx, dy] : arc.offArc) EXPECT_EQ(graphics.pixel(100 + dx, 100 + dy), 0) << dx << "," << dy;
    // An arc that passes 0 degrees has its end moved up one turn: 330 to 60 is checked as 330 to
    // 420.
    double end = arc.end < arc.start ? arc.end + 360 : arc.end;
    for (auto [x, y] : setPixels(graphics, 0, 0, 639, 479)) {
        EXPECT_LE(std::abs(x - 100), 10);
        EXPECT_LE(std::abs(y - 100), 10);
        double angle = std::atan2(100.0 - y, x - 100.0) * 180 / std::numbers::pi;
        // Angles below the start move up a turn too, so offset 9,4 at about -24 degrees becomes
        // about 336 and falls inside 330..420.
        if (angle < arc.start - 1e-9) angle += 360;
        EXPECT_GE(angle, arc.start - 1e-9);
        EXPECT_LE(angle, end + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartEnd, Arcs,
    ::testing::Values(ArcCase{0, 90, {{10, 0}, {0, -10}, {7, -7}}, {{-10, 0}, {0, 10}}},
                      ArcCase{330, 60, {{10, 0}, {6, -8}, {9, 4}}, {{-10, 0}, {0, 10}, {0, -10}}},
                      ArcCase{200, 300, {{0, 10}, {-8, 6}}, {{10, 0}, {0, -10}}},
                      ArcCase{90, 162, {{0, -10}}, {{10, 0}, {0, 10}, {-10, 0}}}));

TEST(GraphicsRaster, ClippingOnKeepsDrawingInsideTheViewport) {
    auto graphics = vgaScreen();
    // Drawing coordinates are relative to the viewport: the line lies on screen row 150 and the
    // circle is centred on screen 100,100, so only its lower-right quarter may appear.
    graphics.setViewPort(100, 100, 199, 199, true);
    graphics.line(-50, 50, 300, 50);
    graphics.circle(0, 0, 20);
    for (auto [x, y] : setPixels(graphics, 0, 0, 639, 479)) {
        EXPECT_GE(x, 100);
        EXPECT_LE(x, 199);
        EXPECT_GE(y, 100);
        EXPECT_LE(y, 199);
    }
    // The line is cut at both viewport edges rather than dropped.
    EXPECT_EQ(graphics.pixel(100, 150), 15);
    EXPECT_EQ(graphics.pixel(199, 150), 15);
}

TEST(GraphicsRaster, ClippingOffDrawsOutsideTheViewportButNeverOffTheScreen) {
    auto graphics = vgaScreen();
    graphics.setViewPort(100, 100, 199, 199, false);
    graphics.line(-50, 50, 300, 50);  // screen x 50..400 on row 150
    // Without clipping the viewport offset still applies: x -50..300 becomes screen 50..400, which
    // is 351 pixels.
    EXPECT_EQ(countSet(graphics), 351);
    graphics.setViewPort(0, 0, 639, 479, false);
    // Lines, a circle and text running past every screen edge are cut at the edge; the corner
    // pixel and the left end of the bottom row are still set.
    graphics.line(-1000, 479, 2000, 479);
    graphics.line(300, -100, 300, 900);
    graphics.circle(639, 479, 30);
    graphics.outTextXY(635, 476, "WWW");
    EXPECT_EQ(graphics.pixel(639, 479), 15);
    EXPECT_EQ(graphics.pixel(0, 479), 15);
    // Display memory below the visible screen stays untouched by drawing.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(graphics.pixel(x, 480), 0);
}

TEST(GraphicsRaster, BackgroundColourRedefinesColourZeroOnly) {
    auto graphics = vgaScreen();
    graphics.setColor(6);
    graphics.line(0, 0, 10, 0);
    // Only palette entry 0 takes the background colour; entry 6 keeps its value and pixels keep
    // their colour numbers.
    graphics.setBkColor(7);
    const auto palette = graphics.shownPalette();
    EXPECT_EQ(palette[0], (Rgb{170, 170, 170}));
    EXPECT_EQ(palette[6], (Rgb{170, 85, 0}));
    EXPECT_EQ(palette[7], (Rgb{170, 170, 170}));
    EXPECT_EQ(graphics.pixel(0, 0), 6);
    EXPECT_EQ(graphics.pixel(0, 1), 0);
}

TEST(GraphicsRaster, ImagesRoundTripByCopyAndCombineByOr) {
    auto graphics = vgaScreen();
    graphics.setColor(1);
    graphics.line(20, 5, 60, 30);
    graphics.setColor(12);
    graphics.circle(40, 20, 8);
    const auto before = frameArt(graphics, 18, 0, 70, 40);
    // The buffer is sized by imageSize; putImage at the same corner must rebuild the frame after
    // setGraphMode has cleared the screen.
    std::vector<std::uint8_t> image(graphics.imageSize(18, 0, 70, 40));
    graphics.getImage(18, 0, 70, 40, image);
    graphics.setGraphMode(2);
    graphics.putImage(18, 0, image, PutMode::Copy);
    EXPECT_EQ(frameArt(graphics, 18, 0, 70, 40), before);
    EXPECT_EQ(graphics.pixel(40, 12), 12);

    graphics.setColor(2);
    graphics.line(40, 0, 40, 40);  // crosses the blue line and the circle
    // Or combines colour numbers: pixel 40,12 on the circle becomes 12 | 2 = 14, while 40,39,
    // blank in the saved image, keeps 2.
    graphics.putImage(18, 0, image, PutMode::Or);
    EXPECT_EQ(graphics.pixel(40, 12), 12 | 2);
    EXPECT_EQ(graphics.pixel(40, 39), 2);
}

TEST(GraphicsRaster, PictureHalvesFitInSixtyFourKilobytes) {
    auto graphics = vgaScreen();
    // Each half of the picture area, rows 0..200 and 201..400, must stay under 65536 bytes; a
    // buffer one byte short of imageSize is refused.
    EXPECT_LT(graphics.imageSize(18, 0, 620, 200), 65536u);
    EXPECT_LT(graphics.imageSize(18, 201, 620, 400), 65536u);
    std::vector<std::uint8_t> tooSmall(graphics.imageSize(18, 0, 620, 200) - 1);
    EXPECT_THROW(graphics.getImage(18, 0, 620, 200, tooSmall), std::length_error);
}

TEST(GraphicsRaster, ImagesReachDisplayMemoryBelowTheVisibleScreen) {
    GraphicsAdapter graphics(AdapterKind::Ega);
    graphics.initGraph(kEgaDriver, 1);
    std::array<std::uint8_t, 80> row{};
    row[10] = 0xF0;
    // Byte 10 holding 0xF0 sets x 80..83 in every plane, colour 15, and leaves x 84 clear on row
    // 380.
    graphics.writeRowAllPlanes(380, row);
    std::vector<std::uint8_t> image(graphics.imageSize(18, 201, 620, 400));
    graphics.getImage(18, 201, 620, 400, image);
    // setGraphMode clears that row, so the pixel reappearing after putImage must come from the
    // saved image.
    graphics.setGraphMode(1);
    EXPECT_EQ(graphics.pixel(80, 380), 0);
    graphics.putImage(18, 201, image, PutMode::Copy);
    EXPECT_EQ(graphics.pixel(80, 380), 15);
    EXPECT_EQ(graphics.pixel(84, 380), 0);
}

TEST(GraphicsRaster, ImagesStopAtTheRightEdgeOfDisplayMemoryAndItsRowsClearWithTheMode) {
    auto graphics = vgaScreen();
    graphics.setColor(5);
    graphics.line(630, 3, 639, 3);
    // The image spans x 630..649, ten columns past the 640-pixel memory; 20 pixels round up to 3
    // bytes per plane.
    std::vector<std::uint8_t> image(graphics.imageSize(630, 0, 649, 9));
    graphics.getImage(630, 0, 649, 9, image);
    // Row 3 of the image, 3 bytes per plane: ten pixels of colour 5 (planes 0
    // and 2), the ten columns beyond the memory's edge read as colour 0.
    const std::size_t row3 = 4 + 3 * 4 * 3;
    // The 4-byte header and rows 0..2 of 4 planes × 3 bytes put row 3 at byte 4 + 36 = 40; 0xFF
    // 0xC0 are the ten set bits in planes 0 and 2.
    EXPECT_EQ((std::vector<std::uint8_t>(image.begin() + row3, image.begin() + row3 + 12)),
              (std::vector<std::uint8_t>{0xFF, 0xC0, 0, 0, 0, 0, 0xFF, 0xC0, 0, 0, 0, 0}));

    // Put at 625,790, far below the visible screen, the image keeps only what fits: row 3 lands on
    // 793 with colour 5 on x 625..634.
    graphics.putImage(625, 790, image, PutMode::Copy);
    EXPECT_EQ(graphics.pixel(624, 793), 0);
    EXPECT_EQ(graphics.pixel(625, 793), 5);
    EXPECT_EQ(graphics.pixel(634, 793), 5);
    EXPECT_EQ(graphics.pixel(635, 793), 0);
    // Rows below the screen are cleared together with the visible ones when the mode is set again.
    graphics.setGraphMode(2);
    EXPECT_EQ(graphics.pixel(625, 793), 0);
}

TEST(GraphicsRaster, ClearViewPortBlanksItAndDropsTheTextsInside) {
    auto graphics = vgaScreen();
    graphics.line(0, 470, 639, 470);
    graphics.line(0, 400, 639, 400);
    graphics.outTextXY(10, 10, "kept");
    graphics.outTextXY(320, 472, "status");
    // The viewport covers rows 467..479; clearing it blanks row 470, leaves row 400, and drops the
    // text placed at row 472 while keeping the one at row 10.
    graphics.setViewPort(0, 467, 639, 479, false);
    graphics.clearViewPort();
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(graphics.pixel(x, 470), 0);
        EXPECT_EQ(graphics.pixel(x, 400), 15);
    }
    ASSERT_EQ(graphics.texts().size(), 1u);
    EXPECT_EQ(graphics.texts()[0].text, "kept");
}

TEST(GraphicsRaster, DisplayRowsReadAsColourZeroBitsAndWriteToAllPlanes) {
    auto graphics = vgaScreen();
    graphics.setColor(3);
    graphics.line(0, 5, 7, 5);
    graphics.line(12, 5, 12, 5);
    // A bit is set where the pixel has colour 0, high bit first: x 0..7 give byte 0 = 0x00, and x
    // 12 clears bit 3 of byte 1, giving 0xF7.
    const auto read = graphics.readRowColourZero(5);
    EXPECT_EQ(read[0], 0x00);
    EXPECT_EQ(read[1], 0xF7);
    EXPECT_EQ(read[79], 0xFF);

    std::array<std::uint8_t, 80> bytes{};
    bytes[0] = 0x81;
    // 0x81 sets the first and last pixel of the byte, x 0 and x 7, in every plane, so they read as
    // 15.
    graphics.writeRowAllPlanes(6, bytes);
    EXPECT_EQ(graphics.pixel(0, 6), 15);
    EXPECT_EQ(graphics.pixel(1, 6), 0);
    EXPECT_EQ(graphics.pixel(7, 6), 15);
}

TEST(GraphicsRaster, GraphModeRestoresEveryDefault) {
    auto graphics = vgaScreen();
    graphics.setColor(4);
    graphics.setBkColor(7);
    graphics.setLineStyle(LineWidth::Thick);
    graphics.setTextStyle(2);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Bottom);
    graphics.setViewPort(5, 5, 50, 50, false);
    graphics.line(0, 0, 10, 10);
    graphics.outTextXY(0, 0, "x");
    // Resets colour, background, line width, text size and justification, returns the viewport to
    // the full screen with clipping, clears pixels and texts, and keeps graphics active.
    graphics.setGraphMode(2);
    EXPECT_EQ(graphics.color(), 15);
    EXPECT_EQ(graphics.bkColor(), 0);
    EXPECT_EQ(graphics.lineWidth(), LineWidth::Normal);
    EXPECT_EQ(graphics.textSize(), 1);
    EXPECT_EQ(graphics.horizontalJustify(), HorizontalJustify::Left);
    EXPECT_EQ(graphics.verticalJustify(), VerticalJustify::Top);
    EXPECT_EQ(graphics.viewPort().left, 0);
    EXPECT_EQ(graphics.viewPort().bottom, 479);
    EXPECT_TRUE(graphics.viewPort().clip);
    EXPECT_TRUE(graphics.texts().empty());
    EXPECT_EQ(countSet(graphics), 0);
    EXPECT_TRUE(graphics.active());
}

}  // namespace
}  // namespace varnel::platform
