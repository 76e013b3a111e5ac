#include "designer/graphics/passive_ladders.h"

#include <gtest/gtest.h>

#include <string>

#include "designer/graphics/graphics_mode.h"
#include "tests/designer/graphics/result_screens/reference_picture.h"
#include "tests/designer/graphics/result_screens/result_designs.h"

namespace varnel {
namespace {

using LadderDrawing = void (*)(Pc&, PenPosition&, const LadderShape&, int, int);

struct LadderCase {
    const char* name;
    char response;
    char configuration;
    int order;
    LadderDrawing draw;
    int x0, y0;  // where the result screen places the ladder
};

void PrintTo(const LadderCase& c, std::ostream* out) { *out << c.name; }

class LadderPicture : public ::testing::TestWithParam<LadderCase> {};

TEST_P(LadderPicture, MatchesTheReferencePicture) {
    const LadderCase& ladder = GetParam();
    DesignState state;
    auto pc = testing::pcWithGraphics(state);
    switchScreen(*pc, state, 'G');
    pc->graphics.setColor(1);
    ladder.draw(*pc, state.pen, {ladder.order, testing::formOf(ladder.configuration)}, ladder.x0, ladder.y0);
    testing::expectMatchesReference(pc->graphics, ladder.name,
                                    std::string(ladder.name) + ": ladder drawn at (" + std::to_string(ladder.x0) +
                                        ", " + std::to_string(ladder.y0) + ")");
}

// T ladders begin with a series arm and Pi ladders with a shunt arm; even and
// odd orders end on the other kind of arm.
INSTANTIATE_TEST_SUITE_P(
    AllLadders, LadderPicture,
    ::testing::Values(LadderCase{"lowpass_T_1", 'D', 'T', 1, DrawLowPassLadder, 320, 150},
                      LadderCase{"lowpass_Pi_1", 'D', 'P', 1, DrawLowPassLadder, 320, 150},
                      LadderCase{"lowpass_T_4", 'D', 'T', 4, DrawLowPassLadder, 320, 150},
                      LadderCase{"lowpass_Pi_5", 'D', 'P', 5, DrawLowPassLadder, 320, 150},
                      LadderCase{"highpass_T_5", 'H', 'T', 5, DrawHighPassLadder, 320, 150},
                      LadderCase{"highpass_Pi_4", 'H', 'P', 4, DrawHighPassLadder, 320, 150},
                      LadderCase{"bandpass_T_4", 'P', 'T', 4, DrawBandPassLadder, 300, 140},
                      LadderCase{"bandpass_Pi_3", 'P', 'P', 3, DrawBandPassLadder, 300, 140},
                      LadderCase{"bandpass_T_10", 'P', 'T', 10, DrawBandPassLadder, 300, 140},
                      LadderCase{"bandreject_T_3", 'Z', 'T', 3, DrawBandRejectLadder, 300, 125},
                      LadderCase{"bandreject_Pi_4", 'Z', 'P', 4, DrawBandRejectLadder, 300, 125}),
    [](const ::testing::TestParamInfo<LadderCase>& info) { return std::string(info.param.name); });

// Every element from the input to the output has its label on the schematic,
// in index order, and the pen ends at the output terminal: the ladder starts
// 15 (low-pass, high-pass), 25 (band-pass) or 20 (band-reject) pixels per
// order left of x0, and each piece adds its own length.
TEST(Ladders, LabelEveryElementOnceAndEndAtTheOutput) {
    const struct {
        char response;
        char configuration;
        int order;
        LadderDrawing draw;
        std::vector<std::string> labels;
        int endX;
    } cases[] = {
        {'D', 'T', 3, DrawLowPassLadder, {"L1", "C2", "L3"}, 388},
        {'D', 'P', 2, DrawLowPassLadder, {"C1", "L2"}, 363},
        {'H', 'T', 2, DrawHighPassLadder, {"C1", "L2"}, 358},
        {'P', 'T', 2, DrawBandPassLadder, {"C1", "L1", "L2", "C2"}, 391},
        {'Z', 'P', 2, DrawBandRejectLadder, {"L1", "C1", "L2", "C2"}, 383},
        {'Z', 'T', 2, DrawBandRejectLadder, {"L1", "C1", "L2", "C2"}, 368},
    };
    for (const auto& c : cases) {
        DesignState state;
        auto pc = testing::pcWithGraphics(state);
        switchScreen(*pc, state, 'G');
        const int y0 = 150;
        c.draw(*pc, state.pen, {c.order, testing::formOf(c.configuration)},
               300 + (c.response == 'D' || c.response == 'H' ? 20 : 0), y0);
        std::vector<std::string> labels;
        for (const auto& text : testing::screenTexts(pc->graphics)) labels.push_back(text.text);
        EXPECT_EQ(labels, c.labels) << c.response << c.configuration << c.order;
        EXPECT_EQ(state.pen.x, c.endX) << c.response << c.configuration << c.order;
        EXPECT_EQ(state.pen.y, y0) << c.response << c.configuration << c.order;
    }
}

}  // namespace
}  // namespace varnel
