/*
 * Draws each op-amp section chain alone on a freshly cleared graphics screen in colour 1 and
 * compares it with a stored reference picture. It also checks the order in which the element and
 * op-amp labels are written. The section count passed in is the order divided by 2, rounded down.
 * The drawing functions take the pen from the state, and after the chain the pen must be back at y
 * 150.
 */
#include "designer/graphics/active_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/graphics/graphics_mode.h"
#include "tests/designer/graphics/result_screens/reference_picture.h"
#include "tests/designer/graphics/result_screens/result_designs.h"

namespace varnel {
namespace {

using SectionDrawing = void (*)(Pc&, PenPosition&, int, int, int, int);

struct ChainCase {
    const char* name;
    int sectionCount, order;
    SectionDrawing draw;
    int x0;  // where the result screen places the chain; y0 is 150
};

// Names each instance of the parameterized suite by the case's name, the same name used for its
// reference picture.
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class ChainPicture : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainPicture, MatchesTheReferencePicture) {
    const ChainCase& chain = GetParam();
    DesignState state;
    auto pc = testing::pcWithGraphics(state);
    switchScreen(*pc, state, 'G');
    pc->graphics.setColor(1);
    chain.draw(*pc, state.pen, chain.sectionCount, chain.order, chain.x0, 150);
    // The case name selects the reference picture, and the message says where the chain was drawn
    // if the pictures differ.
    testing::expectMatchesReference(
        pc->graphics, chain.name,
        std::string(chain.name) + ": chain drawn at (" + std::to_string(chain.x0) + ", 150)");
}

// Odd orders have the first-order section at the input, in front of the
// first op amp.
INSTANTIATE_TEST_SUITE_P(
    AllChains, ChainPicture,
    ::testing::Values(ChainCase{"lowpass_sections_2", 1, 2, DrawLowPassSections, 260},
                      ChainCase{"lowpass_sections_3", 1, 3, DrawLowPassSections, 260},
                      ChainCase{"lowpass_sections_4", 2, 4, DrawLowPassSections, 260},
                      ChainCase{"lowpass_sections_5", 2, 5, DrawLowPassSections, 260},
                      ChainCase{"lowpass_sections_6", 3, 6, DrawLowPassSections, 260},
                      ChainCase{"highpass_sections_3", 1, 3, DrawHighPassSections, 320},
                      ChainCase{"highpass_sections_5", 2, 5, DrawHighPassSections, 320},
                      ChainCase{"highpass_sections_6", 3, 6, DrawHighPassSections, 320}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Elements are labelled from the input down to the output, each index with
// its series element first; every op amp is marked "+A".
TEST(SectionChains, LabelElementsFromTheInputDownToOne) {
    const struct {
        int sectionCount, order;
        SectionDrawing draw;
        std::vector<std::string> labels;
    } cases[] = {
        {1, 2, DrawLowPassSections, {"R2", "C2", "R1", "C1", "+A"}},
        {1, 3, DrawHighPassSections, {"C3", "R3", "C2", "R2", "C1", "R1", "+A"}},
        {2, 5, DrawLowPassSections, {"R5", "C5", "R4", "C4", "R3", "C3", "+A", "R2", "C2", "R1", "C1", "+A"}},
    };
    for (const auto& c : cases) {
        DesignState state;
        auto pc = testing::pcWithGraphics(state);
        switchScreen(*pc, state, 'G');
        // Every chain here starts at x 300, whichever response it draws.
        c.draw(*pc, state.pen, c.sectionCount, c.order, 300, 150);
        std::vector<std::string> labels;
        for (const auto& text : testing::screenTexts(pc->graphics)) labels.push_back(text.text);
        EXPECT_EQ(labels, c.labels) << c.order;
        // The drawing may move the pen vertically along the way, but it must leave it on the
        // signal line at y 150.
        EXPECT_EQ(state.pen.y, 150) << c.order;
    }
}

}  // namespace
}  // namespace varnel
