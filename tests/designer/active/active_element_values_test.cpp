/*
 * Checks the two values ActiveElementValues gives for each element index, and when
 * ActiveElementsRealisable accepts a state. The common value is the entered value V times the
 * ratio of the element's section. The solved value comes from the normalized unknown and a
 * frequency scale. Values that overflow, vanish or turn negative are refused.
 */
#include "designer/active/active_element_values.h"

#include <gtest/gtest.h>

#include <numbers>

namespace varnel {
namespace {

constexpr Real kV = 4.7e-9;
constexpr Real kK1 = 2.2;
constexpr Real kK2 = 0.47;

// Edge frequency 1.5 in the given unit, unknown x_i = 0.3·i, and section ratios 1, kK1, kK2 from
// index 1 on; index 0 is not a section.
DesignState ListedState(int order, ResponseType response, char kind, const char* unit) {
    DesignState state;
    state.order = order;
    state.responseType = response;
    state.frequencyUnit = unit;
    state.edgeFrequency = 1.5;
    state.active.equalValueKind = kind;
    state.active.equalValue = kV;
    state.active.valueRatio = {0, 1, kK1, kK2};
    for (int i = 1; i <= order; ++i) {
        state.solver.normalizedValue[i] = 0.3 * i;
    }
    return state;
}

// In odd orders the lone last element takes the ratio of the pair before it: order 5 gives 1, 1,
// kK1, kK1, kK1.
TEST(ActiveElementValues, CommonValuesFollowTheSectionOfEachElement) {
    const struct {
        int order;
        Real factors[6];  // E[i] / V for i = 1..order
    } cases[] = {
        {2, {1, 1}},
        {3, {1, 1, 1}},
        {4, {1, 1, kK1, kK1}},
        {5, {1, 1, kK1, kK1, kK1}},
        {6, {1, 1, kK1, kK1, kK2, kK2}},
    };
    for (const auto& c : cases) {
        const DesignState state = ListedState(c.order, 'D', 'C', "kHz");
        for (int i = 1; i <= c.order; ++i) {
            const ActiveElementPair pair = ActiveElementValues(state, i);
            EXPECT_EQ(pair.equal.letter, 'C');
            // An absolute bound of 1e-21 is about 1e-13 of these nanofarad values.
            EXPECT_NEAR(pair.equal.value, kV * c.factors[i - 1], 1e-21) << c.order << " E" << i;
        }
    }
}

TEST(ActiveElementValues, SolvedElementsScaleWithOrAgainstTheUnknown) {
    const struct {
        ResponseType response;
        char kind;
        const char* unit;
        char solvedLetter;
    } cases[] = {
        {'D', 'C', "kHz", 'R'}, {'D', 'R', "Hz", 'C'}, {'H', 'C', "Hz", 'R'}, {'H', 'R', "kHz", 'C'},
    };
    for (const auto& c : cases) {
        const DesignState state = ListedState(4, c.response, c.kind, c.unit);
        const Real unit = c.unit[0] == 'k' ? 1000 : 1;
        // Scale s = 1/(V·2π·f·unit). With kHz, V = 4.7 nF and f = 1.5 this is about 22 575.
        // Element 1 (x = 0.3) is then about 6 773 for a low-pass and about 75 250 for a high-pass.
        const Real s = (1 / kV) / (2 * unit * std::numbers::pi * 1.5);
        for (int i = 1; i <= 4; ++i) {
            const Real x = 0.3 * i;
            const ActiveElementPair pair = ActiveElementValues(state, i);
            EXPECT_EQ(pair.solved.letter, c.solvedLetter);
            const Real expected = c.response == 'H' ? s / x : s * x;
            EXPECT_NEAR(pair.solved.value, expected, 1e-12 * expected) << c.response << c.kind << i;
        }
    }
}

TEST(ActiveElementsRealisable, RefusesValuesThatOverflowOrVanish) {
    struct Case {
        Real equalValue;
        Real firstUnknown;
        bool realisable;
    };
    const Case cases[] = {
        {kV, 0.3, true},
        {1e-309, 0.3, false},  // scale 1/V overflows to infinity
        {kV, 0.0, false},      // an unknown of 0 gives a zero element
        {kV, -0.3, false},
    };
    for (const auto& c : cases) {
        DesignState state = ListedState(4, 'D', 'C', "kHz");
        state.active.equalValue = c.equalValue;
        // Only the first unknown is changed, so a single bad element is enough for the whole state
        // to be refused.
        state.solver.normalizedValue[1] = c.firstUnknown;
        EXPECT_EQ(ActiveElementsRealisable(state), c.realisable) << c.equalValue << " " << c.firstUnknown;
    }
}

}  // namespace
}  // namespace varnel
