#include "designer/requirements/tolerance_scheme.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;
using testing::trimmedRow;

// Rows 2 to 11 of each scheme as the user sees them.
const std::map<char, std::vector<std::string>> kSchemes = {
    {'D', {
        "",
        "    :  ........................      ║▒",
        "              ════════════════════╗  ║▒",
        "              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║  ║▒",
        "                                 ▒║  ║▒",
        "                                 ▒║  ║▒",
        "                                 ▒║  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "                                 ▒║  ╚═══════════════",
        "    :  ..........................▒║",
        "",
    }},
    {'H', {
        "",
        "    :  ........................  ▒║",
        "                                 ▒║  ╔═══════════════",
        "                                 ▒║  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "                                 ▒║  ║▒",
        "                                 ▒║  ║▒",
        "                                 ▒║  ║▒",
        "              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║  ║▒",
        "    :  .......════════════════════╝  ║▒",
        "",
    }},
    {'P', {
        "",
        "    :  ........................ ▒║               ║▒",
        "                                ▒║   ╔═══════╗   ║▒",
        "                                ▒║   ║▒▒▒▒▒▒▒║   ║▒",
        "                                ▒║   ║▒     ▒║   ║▒",
        "                                ▒║   ║▒     ▒║   ║▒",
        "                                ▒║   ║▒     ▒║   ║▒",
        "              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║   ║▒     ▒║   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "    :  .......═══════════════════╝   ║▒     ▒║   ╚══════════════════",
        "",
    }},
    {'Z', {
        "",
        "    :  ........................      ║▒    ▒║",
        "              ════════════════════╗  ║▒    ▒║  ╔══════════════════",
        "              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║  ║▒    ▒║  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "                                 ▒║  ║▒    ▒║  ║▒",
        "                                 ▒║  ║▒    ▒║  ║▒",
        "                                 ▒║  ║▒▒▒▒▒▒║  ║▒",
        "                                 ▒║  ╚══════╝  ║▒",
        "    :  ..........................▒║            ║▒",
        "",
    }},
};

TEST(ToleranceScheme, EachResponseTypeDrawsItsWalls) {
    for (const auto& [type, rows] : kSchemes) {
        auto pc = makeScriptedPc("");
        DesignState state;
        state.response = type == 'D'   ? filter::Response::LowPass
                         : type == 'H' ? filter::Response::HighPass
                         : type == 'P' ? filter::Response::BandPass
                                       : filter::Response::BandReject;
        drawToleranceScheme(*pc, state);
        for (int row = 2; row <= 11; ++row)
            EXPECT_EQ(trimmedRow(*pc, row), rows[row - 2]) << "type " << type << ", row " << row;
    }
}

TEST(ToleranceScheme, WallsOfLengthZeroDrawNothing) {
    auto pc = makeScriptedPc("");
    pc->console.gotoXY(10, 10);
    horizontalWall(*pc, 0);
    verticalWall(*pc, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(trimmedRow(*pc, row), "");
}

TEST(AttenuationEntry, ShowsTheEnteredValuesAndAsksTheStopBandBelowThePassBand) {
    // -1 is shown as -1.00; a stop band equal to the pass band, -100 and 0 are refused.
    auto pc = makeScriptedPc("-1\n-1\n-100\n0\n-40\n");
    DesignState state;
    drawToleranceScheme(*pc, state);
    enterAttenuations(*pc, state);
    EXPECT_EQ(state.passAttenuationEntry, -1);
    EXPECT_EQ(state.stopAttenuationEntry, -40);
    EXPECT_EQ(pc->tonesSounded(), 3);
    EXPECT_EQ(screenRow(*pc, 3).substr(0, 10), "    -1.00.");
    EXPECT_EQ(screenRow(*pc, 10).substr(0, 11), "    -40.00.");
    EXPECT_EQ(pc->console.cell(5, 3).attribute, 0x0F);
    EXPECT_EQ(trimmedRow(*pc, 17), "");
}

TEST(AttenuationEntry, TheStopBandPromptEndsWithThePassBandValue) {
    auto pc = makeScriptedPc("-1\n");
    DesignState state;
    drawToleranceScheme(*pc, state);
    EXPECT_TRUE(runUntilKeysEnd([&] { enterAttenuations(*pc, state); }));
    EXPECT_EQ(trimmedRow(*pc, 17), "  Min. attenuation in the  s t o p   band (<-1.00 dB):");
    EXPECT_EQ(screenRow(*pc, 10).substr(0, 8), "     ? .");
}

}  // namespace
}  // namespace varnel
