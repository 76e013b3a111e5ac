#include "designer/requirements/frequency_entry.h"

#include <gtest/gtest.h>

#include "designer/requirements/tolerance_scheme.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;

std::string textAt(const Pc& pc, int column, int row, std::size_t length) {
    return screenRow(pc, row).substr(column - 1, length);
}

constexpr auto kPassive = filter::FilterKind::Passive;
constexpr auto kActive = filter::FilterKind::Active;

struct UnitCase {
    filter::FilterKind filterKind;
    std::string keys;
    std::string frequencyUnit, resistanceUnit, capacitanceUnit;
};

TEST(FrequencyEntry, TheUnitChoiceFixesTheUnitsOfTheDesign) {
    const UnitCase cases[] = {
        {kPassive, "hm1\n2\n", "MHz", "MΩ", "µF"},
        {kPassive, "k1\n2\n", "kHz", "MΩ", "µF"},
        {kActive, "mh1\n2\n", "Hz", "MΩ", "µF"},
        {kActive, "k1\n2\n", "kHz", "kΩ", "nF"},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc(c.keys);
        DesignState state;
        state.filterKind = c.filterKind;
        enterFrequencies(*pc, state);
        EXPECT_EQ(state.frequencyUnit, c.frequencyUnit) << c.keys;
        EXPECT_EQ(state.resistanceUnit, c.resistanceUnit) << c.keys;
        EXPECT_EQ(state.capacitanceUnit, c.capacitanceUnit) << c.keys;
    }
}

TEST(FrequencyEntry, TheUnitQuestionNamesOnlyTheUnitsOfTheFilterKind) {
    for (const filter::FilterKind kind : {kPassive, kActive}) {
        auto pc = makeScriptedPc("");
        DesignState state;
        state.filterKind = kind;
        EXPECT_TRUE(runUntilKeysEnd([&] { enterFrequencies(*pc, state); }));
        EXPECT_EQ(textAt(*pc, 17, 24, 30), kind == kPassive ? "Frequences are in kHz or MHz ?" : "Frequences are in Hz or kHz ? ");
    }
}

TEST(FrequencyEntry, LowPassLabelsAndValuesStandAtTheirCorners) {
    auto pc = makeScriptedPc("k1\n1\n1000\n2.5\n");
    DesignState state;
    state.filterKind = kPassive;
    state.response = filter::Response::LowPass;
    drawToleranceScheme(*pc, state);
    enterFrequencies(*pc, state);
    EXPECT_EQ(state.edgeEntry[0], 1);
    EXPECT_EQ(state.edgeEntry[1], 2.5);
    EXPECT_EQ(pc->tonesSounded(), 2);  // f2 equal to f1, and 1000, are refused
    EXPECT_EQ(state.responseName, "low-pass");
    EXPECT_EQ(textAt(*pc, 34, 13, 7), " [kHz] ");
    EXPECT_EQ(pc->console.cell(34, 13).attribute, 0x0F);
    EXPECT_EQ(textAt(*pc, 31, 11, 7), "  1.000");
    EXPECT_EQ(textAt(*pc, 37, 2, 7), "  2.500");
    EXPECT_EQ(screenRow(*pc, 17).find_first_not_of(' '), std::string::npos);
}

TEST(FrequencyEntry, BandPassAsksFourEdgesEachAboveTheLast) {
    DesignState state;
    state.filterKind = kPassive;
    state.response = filter::Response::BandPass;
    // Before any value: the labels at their places.
    auto labels = makeScriptedPc("m");
    DesignState labelState = state;
    EXPECT_TRUE(runUntilKeysEnd([&] { enterFrequencies(*labels, labelState); }));
    EXPECT_EQ(textAt(*labels, 34, 2, 2), "f1");
    EXPECT_EQ(textAt(*labels, 36, 11, 2), "f2");
    EXPECT_EQ(textAt(*labels, 47, 11, 2), "f3");
    EXPECT_EQ(textAt(*labels, 50, 2, 2), "f4");
    EXPECT_EQ(textAt(*labels, 3, 17, 11), "f1 [MHz] : ");

    auto full = makeScriptedPc("m1\n2\n3\n2\n5\n");
    DesignState fullState;
    fullState.filterKind = kPassive;
    fullState.response = filter::Response::BandPass;
    enterFrequencies(*full, fullState);
    EXPECT_EQ(fullState.edgeEntry[3], 5);
    EXPECT_EQ(full->tonesSounded(), 1);
    EXPECT_EQ(fullState.responseName, "band-pass");
    EXPECT_EQ(textAt(*full, 30, 2, 7), "  1.000");
    EXPECT_EQ(textAt(*full, 36, 11, 7), "  2.000");
    EXPECT_EQ(textAt(*full, 44, 11, 7), "  3.000");
    EXPECT_EQ(textAt(*full, 47, 2, 7), "  5.000");
}

TEST(FrequencyEntry, PromptsShowTheLowerBoundAndTheUnit) {
    struct Case {
        std::string keys;
        std::string prompt;
    };
    const Case cases[] = {
        {"k1\n", "f2 ( >  1.000kHz):"},
        {"k1\n2\n", "f3 (>  2.000kHz):"},
        {"k1\n2\n3\n", "f4 (>  3.000kHz):"},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc(c.keys);
        DesignState state;
        state.filterKind = kPassive;
        state.response = filter::Response::BandReject;
        EXPECT_TRUE(runUntilKeysEnd([&] { enterFrequencies(*pc, state); }));
        EXPECT_EQ(textAt(*pc, 3, 17, c.prompt.size()), c.prompt);
    }
}

TEST(FrequencyEntry, EnteringAgainWipesTheOldValuesBeforeTheNewLabels) {
    auto pc = makeScriptedPc("k1\n2\nk");
    DesignState state;
    state.filterKind = kPassive;
    state.response = filter::Response::HighPass;
    drawToleranceScheme(*pc, state);
    enterFrequencies(*pc, state);
    EXPECT_TRUE(runUntilKeysEnd([&] { enterFrequencies(*pc, state); }));
    EXPECT_EQ(textAt(*pc, 30, 2, 8), "    f1  ");
    EXPECT_EQ(textAt(*pc, 37, 11, 7), "f2     ");
}

TEST(ResponseLayout, GivesTheNameOfEachResponseType) {
    const std::pair<filter::Response, std::string> cases[] = {{filter::Response::LowPass, "low-pass"},
                                                              {filter::Response::HighPass, "high-pass"},
                                                              {filter::Response::BandPass, "band-pass"},
                                                              {filter::Response::BandReject, "band-rejct"}};
    for (const auto& [response, name] : cases) {
        DesignState state;
        state.response = response;
        layoutResponse(state);
        EXPECT_EQ(state.responseName, name);
    }
}

}  // namespace
}  // namespace varnel
