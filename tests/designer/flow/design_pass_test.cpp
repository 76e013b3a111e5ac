#include "designer/flow/design_pass.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;
using testing::trimmedRow;

DesignState stateWith(char filterKind, int order) {
    DesignState state;
    state.filterKind = filterKind;
    state.maxOrder = filterKind == 'A' ? 6 : 10;
    state.order = order;
    return state;
}

TEST(OrderDialog, ShowsTheOrderWithTheSectionsOfAnActiveFilter) {
    struct Case {
        char filterKind;
        int order;
        std::string line;
    };
    const Case cases[] = {
        {'A', 5, " The order is  5 (3 + 2); do you want change it ?"},
        {'A', 4, " The order is  4 (2 + 2); do you want change it ?"},
        {'A', 6, " The order is  6 (2 + 2 + 2); do you want change it ?"},
        {'A', 3, " The order is  3; do you want change it ?"},
        {'P', 5, " The order is  5; do you want change it ?"},
        {'P', 10, " The order is 10; do you want change it ?"},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc("xn");
        DesignState state = stateWith(c.filterKind, c.order);
        orderDialog(*pc, state);
        EXPECT_EQ(trimmedRow(*pc, 2), c.line);
        EXPECT_EQ(state.stateCode, 'N');
        EXPECT_EQ(state.order, c.order);
    }
}

TEST(OrderDialog, AnEstimateAboveTheMaximumGoesStraightToTheDesiredOrder) {
    auto pc = makeScriptedPc("7\n");
    DesignState state = stateWith('P', 12);
    orderDialog(*pc, state);
    EXPECT_EQ(trimmedRow(*pc, 1),
              "Calculated order is 12; it is difficult to construct the order grater then 10.");
    EXPECT_EQ(screenRow(*pc, 4).substr(0, 24), " Desired order (max. 10)");
    EXPECT_EQ(state.order, 7);
    EXPECT_EQ(pc->keysTaken(), 2);
}

TEST(OrderDialog, TheDesiredOrderIsRoundedAndMustBeAnOrderTheFilterOffers) {
    struct Case {
        char filterKind;
        std::string keys;
        int order;
        int tones;
    };
    const Case cases[] = {
        {'P', "y3.4\n", 3, 0},         {'P', "a3.5\n", 4, 0},          {'P', "a0.4\n1\n", 1, 1},
        {'P', "a10.5\n10.4\n", 10, 1}, {'A', "a1.4\n1.5\n", 2, 1},     {'A', "a6.6\n0\n6.4\n", 6, 2},
    };
    for (const auto& c : cases) {
        auto pc = makeScriptedPc(c.keys);
        DesignState state = stateWith(c.filterKind, 3);
        orderDialog(*pc, state);
        EXPECT_EQ(state.order, c.order) << c.keys;
        EXPECT_EQ(pc->tonesSounded(), c.tones) << c.keys;
    }
}

}  // namespace
}  // namespace varnel
