/*
 * Drives showTitleScreen and proceedOrRepeat on a scripted Pc whose keyboard input is the given
 * key string, then reads back the emulated console's rows, colour attributes and cursor along with
 * the DesignState fields the answers filled in. Each test builds its own Pc and DesignState.
 * runUntilKeysEnd wraps calls whose script holds fewer keys than the screen asks for, and the
 * tests expect it to report true for them. The Repeat test calls showTitleScreen twice on the same
 * Pc and state to show what a second pass draws.
 */
#include "designer/flow/title_screen.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;
using testing::trimmedRow;

TEST(TitleScreen, ShowsTheBannerTheChoicesAndTheirAnswers) {
    auto pc = makeScriptedPc("PBBRP");
    DesignState state;
    EXPECT_EQ(showTitleScreen(*pc, state), ProceedAnswer::Proceed);
    // Row 2 is 80 copies of a box-drawing character that takes several bytes in UTF-8, so
    // std::string(80, c) cannot build it and the lambda appends the string instead.
    EXPECT_EQ(screenRow(*pc, 2), [] {
        std::string line;
        for (int i = 0; i < 80; ++i) line += "─";
        return line;
    }());
    EXPECT_EQ(trimmedRow(*pc, 4), "                       ▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼▼");
    EXPECT_EQ(trimmedRow(*pc, 5), "                       ►       V A R N E L         ◄");
    EXPECT_EQ(trimmedRow(*pc, 6), "                       ▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲▲");
    EXPECT_EQ(trimmedRow(*pc, 8), "         ( program for design passive and active filters, V 1.10 )");
    // Only checks that row 10 reaches column 49, fixing the width of the credit area but not its
    // text.
    EXPECT_EQ(screenRow(*pc, 10).substr(25, 24).size(), 24u);
    EXPECT_EQ(screenRow(*pc, 11), screenRow(*pc, 2));
    EXPECT_EQ(trimmedRow(*pc, 14), " Choose type of filter : passive");
    EXPECT_EQ(trimmedRow(*pc, 16), " choose aproximation : Butherworth");
    EXPECT_EQ(trimmedRow(*pc, 18), " Freq. characteristic : band-reject");
    EXPECT_EQ(state.filterKind, filter::FilterKind::Passive);
    EXPECT_EQ(state.approximation, filter::Approximation::Butterworth);
    // The stored name keeps the on-screen spelling and a space on each side.
    EXPECT_EQ(state.approximationName, " Butherworth ");
    EXPECT_EQ(state.response, filter::Response::BandReject);
}

TEST(TitleScreen, ColoursOfTheUpperAndLowerHalf) {
    struct Case {
        int graphDriver;
        int versionAttribute;
        int creditAttribute;
    };
    // Driver 9 is the number the VGA case in graphics_mode_test expects, and it gives the version
    // and credit rows their own attributes. Driver 5 gives both the banner's 0x30. In a PC text
    // attribute the high nibble is the background and the low nibble the foreground.
    for (const Case c : {Case{9, 0x3F, 0x3A}, Case{5, 0x30, 0x30}}) {
        auto pc = makeScriptedPc("");
        DesignState state;
        state.graphDriver = c.graphDriver;
        EXPECT_TRUE(runUntilKeysEnd([&] { showTitleScreen(*pc, state); }));
        // The banner row and the lower half (0x70) get the same attributes for both drivers.
        EXPECT_EQ(pc->console.cell(30, 5).attribute, 0x30);
        EXPECT_EQ(pc->console.cell(12, 8).attribute, c.versionAttribute);
        EXPECT_EQ(pc->console.cell(30, 10).attribute, c.creditAttribute);
        EXPECT_EQ(pc->console.cell(80, 25).attribute, 0x70);
        EXPECT_EQ(pc->console.cell(1, 13).attribute, 0x70);
    }
}

TEST(TitleScreen, ActiveFiltersOfferOnlyLowAndHighPass) {
    auto pc = makeScriptedPc("yTbrH");
    DesignState state;
    EXPECT_TRUE(runUntilKeysEnd([&] { showTitleScreen(*pc, state); }));
    EXPECT_EQ(trimmedRow(*pc, 14), " Choose type of filter : active");
    EXPECT_EQ(trimmedRow(*pc, 16), " choose aproximation : Tchebychev");
    EXPECT_EQ(trimmedRow(*pc, 18), " Freq. characteristic : high-pass");
    EXPECT_EQ(state.response, filter::Response::HighPass);
    EXPECT_EQ(state.approximation, filter::Approximation::Chebyshev);
    // The answer starting at column 25 of row 14 is highlighted as bright white on black.
    EXPECT_EQ(pc->console.cell(25, 14).attribute, 0x0F);
}

TEST(TitleScreen, RepeatShowsTheScreenAgainWithoutTheEarlierAnswers) {
    // The x is ignored by the closing prompt, as the ProceedOrRepeat test shows for other keys,
    // and R answers Repeat.
    auto pc = makeScriptedPc("ATLxR");
    DesignState state;
    EXPECT_EQ(showTitleScreen(*pc, state), ProceedAnswer::Repeat);
    EXPECT_EQ(state.filterKind, filter::FilterKind::Active);
    // The state still says Active from the first pass, yet row 14 shows the full question again
    // and row 16 is blank, so the redraw ignores the stored answers.
    EXPECT_TRUE(runUntilKeysEnd([&] { showTitleScreen(*pc, state); }));
    EXPECT_EQ(trimmedRow(*pc, 14), " Choose type of filter : Active / Passive");
    EXPECT_EQ(trimmedRow(*pc, 16), "");
}

TEST(ProceedOrRepeat, IgnoresOtherKeysAndDeletesItsLine) {
    auto pc = makeScriptedPc("xyR");
    // The text is placed on row 25. It is found on row 24 afterwards, so the prompt line is
    // deleted and the rows below it move up, with the cursor left at column 1 of the deleted row.
    writeTextAt(*pc, 1, 25, "below");
    EXPECT_EQ(proceedOrRepeat(*pc), ProceedAnswer::Repeat);
    EXPECT_EQ(trimmedRow(*pc, 24), "below");
    EXPECT_EQ(pc->console.column(), 1);
    EXPECT_EQ(pc->console.row(), 24);
}

}  // namespace
}  // namespace varnel
