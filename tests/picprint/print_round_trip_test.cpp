// Prints a picture and reads the stream back as a printer would lay it out.

#include <gtest/gtest.h>

#include "picprint/printer_raster.h"
#include "tests/picprint/raster_test_support.h"
#include "tools/escp2png/escp_interpreter.h"

namespace varnel {
namespace {

// The first band follows a line feed of 8/72 inch.
constexpr int kTopMargin = 8;

// The dots a printer lays out, one cell per dot column across and one per
// 1/72 inch down; every column of a print has the same density.
struct DotGrid {
    tools::InkImage image;
    int dotsPerInchAcross = 0;
};

DotGrid printedPage(const testing::CapturedPrint& captured, tools::PrinterModel model) {
    const auto layout = tools::layOutDots(captured.bytes, model);
    EXPECT_TRUE(layout.ok()) << layout.error;
    EXPECT_TRUE(layout.notes.empty());
    DotGrid grid;
    if (layout.columns.empty()) return grid;
    grid.dotsPerInchAcross = layout.columns.front().dotsPerInch;
    const int across = tools::kLayoutUnitsPerInch / grid.dotsPerInchAcross, down = tools::kLayoutUnitsPerInch / 72;
    grid.image = tools::InkImage(layout.columns.back().left / across + 1, static_cast<int>(layout.paperFed / down));
    for (const auto& column : layout.columns) {
        EXPECT_EQ(column.dotsPerInch, grid.dotsPerInchAcross);
        for (int needle = 0; needle < 8; ++needle) {
            if (column.needles & (0x80 >> needle)) grid.image.set(column.left / across, column.top / down + needle, true);
        }
    }
    return grid;
}

TEST(PrintRoundTrip, AHorizontalPrintShowsRows0To399AsTheyAre) {
    const auto picture = testing::randomStore(400, 21);
    auto store = picture;
    testing::CapturedPrint captured;
    printHorizontal(store, 400, PrinterKind::Ibm, 'S', captured.channel());
    const auto page = printedPage(captured, tools::PrinterModel::Ibm);
    EXPECT_EQ(page.dotsPerInchAcross, 90);
    ASSERT_EQ(page.image.width, 640);
    ASSERT_GE(page.image.height, kTopMargin + 400);
    // Nothing above the first band, and row 400 and the page below it blank.
    for (int y = 0; y < page.image.height; ++y) {
        const int row = y - kTopMargin;
        for (int x = 0; x < 640; ++x) {
            const bool ink = row >= 0 && row < 400 && picture[static_cast<std::size_t>(row)].isInk(x);
            ASSERT_EQ(page.image.at(x, y), ink) << "x " << x << " row " << row;
        }
    }
}

TEST(PrintRoundTrip, AVerticalPrintShowsThePictureTurnedClockwiseWithoutRow0) {
    const auto picture = testing::randomStore(400, 22);
    auto store = picture;
    testing::CapturedPrint captured;
    printVertical(store, 400, PrinterKind::Epson, 'V', captured.channel());
    const auto page = printedPage(captured, tools::PrinterModel::Epson);
    EXPECT_EQ(page.dotsPerInchAcross, 60);
    ASSERT_EQ(page.image.width, 400);
    ASSERT_GE(page.image.height, kTopMargin + 640);
    // Turned clockwise, the picture's bottom row (400, blank) is the left
    // edge of the paper and row 1 its right edge; the screen's x runs down.
    for (int y = 0; y < page.image.height; ++y) {
        const int x = y - kTopMargin;
        for (int across = 0; across < 400; ++across) {
            const int row = 400 - across;
            const bool ink = x >= 0 && x < 640 && row < 400 && picture[static_cast<std::size_t>(row)].isInk(x);
            ASSERT_EQ(page.image.at(across, y), ink) << "row " << row << " x " << x;
        }
    }
}

}  // namespace
}  // namespace varnel
