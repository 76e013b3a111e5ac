/*
 * Checks DrawResultTitle. It draws one text at (312, 18) in size 2 and colour 4, made of the
 * approximation name, the order padded to two characters with its suffix, and the response name.
 * It also stores the approximation name in the state. Afterwards the pen is left in colour 1 and
 * size 1, centred both ways, on background 7. On a monochrome EGA the title is drawn in colour 1.
 */
#include "designer/graphics/result_title.h"

#include <gtest/gtest.h>

#include "designer/graphics/graphics_mode.h"
#include "platform/cp437.h"
#include "tests/platform/graphics/frame_art.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

constexpr auto kChebyshev = filter::Approximation::Chebyshev;
constexpr auto kButterworth = filter::Approximation::Butterworth;

// The title expected for one approximation, order and response name.
struct TitleCase {
    filter::Approximation approximation;
    int order;
    const char* response;
    const char* title;
};

// Prints the parameter as its expected title in gtest messages.
std::ostream& operator<<(std::ostream& out, const TitleCase& title) { return out << title.title; }

class ResultTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ResultTitles, NameTheOrderApproximationAndResponse) {
    const auto& title = GetParam();
    auto pc = testing::makeScriptedPc("");
    DesignState state;
    // Graphics are opened directly with the VGA driver in mode 2, not through startupCheck.
    state.graphDriver = platform::kVgaDriver;
    state.graphMode = 2;
    state.approximation = title.approximation;
    state.responseName = title.response;
    pc->graphics.initGraph(state.graphDriver, state.graphMode);
    DrawResultTitle(*pc, state, title.order);
    ASSERT_EQ(pc->graphics.texts().size(), 1u);
    const auto& text = pc->graphics.texts()[0];
    EXPECT_EQ(platform::fromPc(text.text), title.title);
    EXPECT_EQ(text.x, 312);
    EXPECT_EQ(text.y, 18);
    EXPECT_EQ(text.size, 2);
    EXPECT_EQ(text.color, 4);
    // The stored name keeps its surrounding spaces, which give the double space before the order.
    EXPECT_EQ(state.approximationName, title.approximation == kChebyshev ? " Tchebychev " : " Butherworth ");
}

// The orders cover each suffix: 1st, 2nd, 3rd, 5th and 10th. In 10th the two digits fill the place
// of the leading space, so " 1st" and "10th" are equally wide.
INSTANTIATE_TEST_SUITE_P(
    Orders, ResultTitles,
    ::testing::Values(TitleCase{kChebyshev, 1, "low-pass", " Tchebychev  1st order low-pass"},
                      TitleCase{kButterworth, 2, "high-pass", " Butherworth  2nd order high-pass"},
                      TitleCase{kChebyshev, 3, "band-pass", " Tchebychev  3rd order band-pass"},
                      TitleCase{kChebyshev, 5, "low-pass", " Tchebychev  5th order low-pass"},
                      TitleCase{kButterworth, 10, "band-rejct", " Butherworth 10th order band-rejct"}));

TEST(ResultTitle, LeavesBlueNormalSizeCentredTextOnLightGrey) {
    auto pc = testing::makeScriptedPc("");
    DesignState state;
    state.graphDriver = platform::kVgaDriver;
    state.graphMode = 2;
    state.approximation = kButterworth;
    state.responseName = "band-rejct";
    pc->graphics.initGraph(state.graphDriver, state.graphMode);
    DrawResultTitle(*pc, state, 10);
    EXPECT_EQ(pc->graphics.color(), 1);
    EXPECT_EQ(pc->graphics.textSize(), 1);
    EXPECT_EQ(pc->graphics.horizontalJustify(), platform::HorizontalJustify::Centre);
    EXPECT_EQ(pc->graphics.verticalJustify(), platform::VerticalJustify::Centre);
    EXPECT_EQ(pc->graphics.bkColor(), 7);
    // The longest title, 34 characters of 16 x 16 pixels, spans x 40..583, rows 10..25.
    const auto pixels = testing::setPixels(pc->graphics, 0, 0, 639, 479);
    // Guards against passing with nothing drawn, which would leave the loop empty.
    ASSERT_FALSE(pixels.empty());
    for (auto [x, y] : pixels) {
        EXPECT_GE(x, 40);
        EXPECT_LE(x, 583);
        EXPECT_GE(y, 10);
        EXPECT_LE(y, 25);
        EXPECT_EQ(pc->graphics.pixel(x, y), 4);
    }
}

TEST(ResultTitle, MonochromeEgaDrawsTheTitleInColourOne) {
    auto pc = testing::makeScriptedPc("");
    // Here the state is set up by startupCheck on the monochrome EGA adapter rather than by hand,
    // and the expected title colour is 1.
    pc->graphics = platform::GraphicsAdapter(platform::AdapterKind::EgaMono);
    DesignState state;
    startupCheck(*pc, state);
    state.approximation = kChebyshev;
    state.responseName = "low-pass";
    DrawResultTitle(*pc, state, 4);
    EXPECT_EQ(pc->graphics.texts().at(0).color, 1);
    EXPECT_EQ(platform::fromPc(pc->graphics.texts().at(0).text), " Tchebychev  4th order low-pass");
}

}  // namespace
}  // namespace varnel
