/*
 * Checks chooseOrder against scripted keys. One test checks the line that shows the order, with
 * the section split for active filters. Another checks the direct route to the desired-order
 * prompt when the estimate passes the maximum. The last checks how typed orders are rounded and
 * how out-of-range ones are refused, counting the tones.
 */
#include "designer/flow/design_pass.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;
using testing::trimmedRow;

constexpr auto kActive = filter::FilterKind::Active;
constexpr auto kPassive = filter::FilterKind::Passive;

// Only the filter kind is set, because it is the one field these cases vary.
DesignState stateWith(filter::FilterKind filterKind) {
    DesignState state;
    state.filterKind = filterKind;
    return state;
}

TEST(ChooseOrder, ShowsTheOrderWithTheSectionsOfAnActiveFilter) {
    struct Case {
        filter::FilterKind filterKind;
        int order;
        std::string line;
    };
    // Active orders split into sections of two, and an odd order has a final section of three. So
    // 5 shows (3 + 2), while order 3 shows no split.
    const Case cases[] = {
        {kActive, 5, " The order is  5 (3 + 2); do you want change it ?"},
        {kActive, 4, " The order is  4 (2 + 2); do you want change it ?"},
        {kActive, 6, " The order is  6 (2 + 2 + 2); do you want change it ?"},
        {kActive, 3, " The order is  3; do you want change it ?"},
        {kPassive, 5, " The order is  5; do you want change it ?"},
        {kPassive, 10, " The order is 10; do you want change it ?"},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc("xn");
        DesignState state = stateWith(c.filterKind);
        EXPECT_EQ(chooseOrder(*pc, state, c.order), c.order);
        EXPECT_EQ(trimmedRow(*pc, 2), c.line);
    }
}

TEST(ChooseOrder, AnEstimateAboveTheMaximumGoesStraightToTheDesiredOrder) {
    auto pc = makeScriptedPc("7\n");
    DesignState state = stateWith(kPassive);
    EXPECT_EQ(chooseOrder(*pc, state, 12), 7);
    EXPECT_EQ(trimmedRow(*pc, 1),
              "Calculated order is 12; it is difficult to construct the order grater then 10.");
    EXPECT_EQ(screenRow(*pc, 4).substr(0, 24), " Desired order (max. 10)");
    // The estimate 12 skips the change question, so only "7" and Enter are taken.
    EXPECT_EQ(pc->keysTaken(), 2);
}

TEST(ChooseOrder, TheDesiredOrderIsRoundedAndMustBeAnOrderTheFilterOffers) {
    struct Case {
        filter::FilterKind filterKind;
        std::string keys;
        int order;
        int tones;
    };
    // Entries round half up: 3.4 gives 3 and 3.5 gives 4. Each refusal sounds one tone. Passive
    // refuses 0 (from 0.4) and 11 (from 10.5). Active refuses 1 (from 1.4), and it refuses both 7
    // (from 6.6) and 0, which gives two tones.
    const Case cases[] = {
        {kPassive, "y3.4\n", 3, 0},         {kPassive, "a3.5\n", 4, 0},      {kPassive, "a0.4\n1\n", 1, 1},
        {kPassive, "a10.5\n10.4\n", 10, 1}, {kActive, "a1.4\n1.5\n", 2, 1}, {kActive, "a6.6\n0\n6.4\n", 6, 2},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc(c.keys);
        DesignState state = stateWith(c.filterKind);
        // The estimate 3 is within both maxima, so the change question comes first.
        EXPECT_EQ(chooseOrder(*pc, state, 3), c.order) << c.keys;
        EXPECT_EQ(pc->tonesSounded(), c.tones) << c.keys;
    }
}

}  // namespace
}  // namespace varnel
