#include "tools/escp2png/escp_interpreter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/program_run.h"
#include "tests/tools/tool_run.h"

namespace varnel::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::pair<int, int>> inkOf(const InkImage& image) {
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)) ink.emplace_back(x, y);
        }
    }
    return ink;
}

struct PageCase {
    const char* what;
    Bytes stream;
    PrinterModel model;
    int width;
    int height;
    std::vector<std::pair<int, int>> ink;
    double dotsPerInchAcross;
    std::size_t notes;
};

class PageLayout : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLayout, PutsEachDotWhereThePrinterWould) {
    const auto& c = GetParam();
    const auto page = interpretPrinterStream(c.stream, c.model);
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.image.width, c.width);
    EXPECT_EQ(page.image.height, c.height);
    EXPECT_EQ(inkOf(page.image), c.ink);
    EXPECT_EQ(page.dotsPerInchAcross, c.dotsPerInchAcross);
    EXPECT_EQ(page.dotsPerInchDown, 72);
    EXPECT_EQ(page.notes.size(), c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PageLayout,
    ::testing::Values(
        PageCase{"top_needle_128_bottom_needle_1", {27, 42, 0, 2, 0, 128, 1}, PrinterModel::Epson, 2, 8,
                 {{0, 0}, {1, 7}}, 60, 0},
        PageCase{"epson_spacing_then_carriage_return",
                 {27, 65, 8, 10, 10, 27, 42, 6, 1, 0, 128, 13, 27, 42, 6, 1, 0, 64},
                 PrinterModel::Epson, 1, 24, {{0, 16}, {0, 17}}, 90, 0},
        PageCase{"epson_esc2_is_a_sixth_inch", {27, 65, 8, 27, 50, 10, 27, 42, 1, 1, 0, 128}, PrinterModel::Epson, 1,
                 20, {{0, 12}}, 120, 1},
        PageCase{"ibm_esc2_takes_the_stored_spacing", {27, 65, 8, 10, 27, 50, 10, 27, 42, 1, 1, 0, 128},
                 PrinterModel::Ibm, 1, 28, {{0, 12 + 8}}, 120, 0},
        PageCase{"mixed_densities_at_360_per_inch", {27, 42, 0, 1, 0, 128, 27, 42, 1, 1, 0, 1}, PrinterModel::Epson,
                 9, 8, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 7}, {7, 7}, {8, 7}}, 360, 0},
        PageCase{"stream_ending_inside_a_bit_image", {27, 42, 0, 3, 0, 255, 1}, PrinterModel::Epson, 2, 8,
                 {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 7}}, 60, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PageLayout, ReportsWhatIsOutsideTheCommandsPicprintSends) {
    const std::pair<Bytes, const char*> cases[] = {
        {{10, 'X'}, "offset 1: byte 88"},
        {{27, '@'}, "offset 0: ESC 64"},
        {{13, 27, 42, 3, 1, 0, 0}, "offset 1: ESC * with the density 3"},
        {{27, 65}, "offset 0: the stream ends inside ESC A"},
        {{27}, "offset 0: the stream ends after ESC"},
        {{27, 42, 0, 1}, "offset 0: the stream ends inside ESC *"},
        {{12}, "offset 0: byte 12"},
    };
    for (const auto& [stream, error] : cases) {
        const auto page = interpretPrinterStream(stream);
        EXPECT_EQ(page.error.rfind(error, 0), 0u) << page.error;
        EXPECT_EQ(page.image.width, 0);
    }
}

TEST(PageLayout, RefusesAPageTooLargeToDraw) {
    Bytes stream{27, 65, 255};
    stream.insert(stream.end(), 5000, 10);
    stream.insert(stream.end(), {27, 42, 0, 255, 255});
    stream.insert(stream.end(), 65535, 128);
    const auto page = interpretPrinterStream(stream);
    EXPECT_EQ(page.error, "the page would be 65535 by 1275008 dots, too large to draw");
    EXPECT_EQ(page.image.width, 0);
}

TEST(Escp2png, WritesThePageWithItsResolutionOrRefusesTheStreamInOneLine) {
    const auto directory = testing::freshDirectory("escp2png");
    const auto good = directory / "good.prn", bad = directory / "bad.prn";
    std::ofstream(good, std::ios::binary) << std::string("\x1b" "A\x08\r\n\x1b*\x06\x02\x00\x80\x01", 12);
    std::ofstream(bad, std::ios::binary) << "\x1b@";

    auto run = testing::runTool("escp2png", {good.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = testing::readGreyPng(directory / "good.png");
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 16);
    EXPECT_TRUE(png.at(0, 8));
    EXPECT_TRUE(png.at(1, 15));
    EXPECT_NEAR(png.dotsPerInchAcross, 90, 0.05);
    EXPECT_NEAR(png.dotsPerInchDown, 72, 0.05);

    run = testing::runTool("escp2png", {bad.string(), (directory / "bad.png").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "escp2png: " + bad.string() + ": offset 0: ESC 64 is not a command this reader knows\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "bad.png"));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace varnel::tools
