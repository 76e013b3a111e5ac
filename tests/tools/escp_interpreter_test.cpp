/*
 * Checks layOutDots, which turns a printer byte stream into dot columns before any drawing. It
 * checks where each needle lands in 1/360 inch, how far the paper was fed, how many notes were
 * raised, and which streams are refused. A parametrised suite compares the sorted dots with
 * positions worked out by hand for each model. A plain test checks the opening words of the error
 * for each refused stream and that a refusal carries no columns.
 */
#include "tools/escp2png/escp_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Dot = std::pair<int, int>;  // 1/360 inch across and down

std::vector<Dot> dotsOf(const DotLayout& layout) {
    std::vector<Dot> dots;
    for (const auto& column : layout.columns) {
        for (int needle = 0; needle < 8; ++needle) {
            // Needle 0 is the top bit 0x80, and needles lie 1/72 inch apart, which is 5 units;
            // byte 1 therefore fires needle 7, 35 units below the column top.
            if (column.needles & (0x80 >> needle)) dots.emplace_back(column.left, column.top + 5 * needle);
        }
    }
    // Sorting makes the comparison independent of the order in which the layout lists its columns.
    std::sort(dots.begin(), dots.end());
    return dots;
}

Bytes withLineFeeds(Bytes start, std::size_t lineFeeds) {
    start.insert(start.end(), lineFeeds, 10);
    return start;
}

struct LayoutCase {
    const char* what;
    Bytes stream;
    PrinterModel model;
    std::vector<Dot> dots;
    std::int64_t paperFed;
    std::size_t notes;
};

class DotPlacement : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DotPlacement, PutsEachDotWhereThePrinterWould) {
    const auto& c = GetParam();
    const auto layout = layOutDots(c.stream, c.model);
    ASSERT_TRUE(layout.ok()) << layout.error;
    EXPECT_EQ(dotsOf(layout), c.dots);
    EXPECT_EQ(layout.paperFed, c.paperFed);
    EXPECT_EQ(layout.notes.size(), c.notes);
}

// In the densities case, density 0 steps 6 units per column, density 6 steps 4 and density 1 steps
// 3, giving x of 0 and 6, then 12 and 16, then 20 and 23. Two line feeds at ESC A 72 feed 2
// inches, which is 720 units.
INSTANTIATE_TEST_SUITE_P(
    Streams, DotPlacement,
    ::testing::Values(
        LayoutCase{"top_needle_128_bottom_needle_1", {27, 42, 0, 2, 0, 128, 1}, PrinterModel::Epson,
                   {{0, 0}, {6, 35}}, 40, 0},
        LayoutCase{"epson_spacing_then_carriage_return",
                   {27, 65, 8, 10, 10, 27, 42, 6, 1, 0, 128, 13, 27, 42, 6, 1, 0, 64},
                   PrinterModel::Epson, {{0, 80}, {0, 85}}, 120, 0},
        LayoutCase{"epson_esc2_is_a_sixth_inch", {27, 65, 8, 27, 50, 10, 27, 42, 1, 1, 0, 128}, PrinterModel::Epson,
                   {{0, 60}}, 100, 1},
        LayoutCase{"ibm_esc2_takes_the_stored_spacing", {27, 65, 8, 10, 27, 50, 10, 27, 42, 1, 1, 0, 128},
                   PrinterModel::Ibm, {{0, 100}}, 140, 0},
        LayoutCase{"densities_step_6_4_and_3", {27, 42, 0, 2, 0, 128, 128, 27, 42, 6, 2, 0, 128, 128, 27, 42, 1, 2, 0, 1, 1},
                   PrinterModel::Epson, {{0, 0}, {6, 0}, {12, 0}, {16, 0}, {20, 35}, {23, 35}}, 40, 0},
        LayoutCase{"stream_ending_inside_a_bit_image", {27, 42, 0, 3, 0, 255, 1}, PrinterModel::Epson,
                   {{0, 0}, {0, 5}, {0, 10}, {0, 15}, {0, 20}, {0, 25}, {0, 30}, {0, 35}, {6, 35}}, 40, 1},
        LayoutCase{"trailing_line_feeds_feed_paper", {27, 65, 72, 10, 10}, PrinterModel::Epson, {}, 720, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DotPlacement, RefusesWhatIsOutsideTheCommandsOrTheLimitsOfAPrint) {
    // 0x85 plus 3 times 256 is 901 columns, and at 60 per inch that is just over 15 inches.
    Bytes tooWide{27, 42, 0, 0x85, 3};  // 901 columns at 60 dots per inch
    tooWide.insert(tooWide.end(), 901, 0);
    // For the flood case, ESC A 255 makes each feed 255/72 inch, so 28 feeds reach about 99.2
    // inches. The 29th feed, at offset 3 + 28 = 31, would pass 100 inches.
    const std::pair<Bytes, std::string> cases[] = {
        {{10, 'X'}, "offset 1: byte 88"},
        {{27, '@'}, "offset 0: ESC 64"},
        {{13, 27, 42, 3, 1, 0, 0}, "offset 1: ESC * with the density 3"},
        {{27, 65}, "offset 0: the stream ends inside ESC A"},
        {{27}, "offset 0: the stream ends after ESC"},
        {{27, 42, 0, 1}, "offset 0: the stream ends inside ESC *"},
        {{12}, "offset 0: byte 12"},
        {withLineFeeds({27, 65, 255}, 300000), "offset 31: the paper would be longer than 100 inches"},
        {tooWide, "offset 0: the line would be wider than 14 inches"},
        {withLineFeeds({}, kLargestStreamBytes + 1), "more than 2 MB, far more than any print of picprint's"},
    };
    for (const auto& [stream, error] : cases) {
        const auto layout = layOutDots(stream);
        // rfind(error, 0) == 0 checks only that the message begins with the expected text.
        EXPECT_EQ(layout.error.rfind(error, 0), 0u) << layout.error;
        EXPECT_TRUE(layout.columns.empty());
    }
    // A 72/72-inch spacing and 100 feeds come to exactly 100 inches, showing that the limit itself
    // is still accepted.
    const auto paper = layOutDots(withLineFeeds({27, 65, 72}, 100));
    EXPECT_TRUE(paper.ok()) << "exactly 100 inches of paper";
}

}  // namespace
}  // namespace varnel::tools
