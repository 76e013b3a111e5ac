/*
 * Checks how SolveActiveSections leaves the design state. A solved attempt clears redesignPending
 * and resets the proceed answer and the solver fields. A failed attempt reports its outcome and
 * asks for a redesign. A value that is not a number stops the attempt and is flagged. The
 * conversion of the entered common value into farads or ohms is also checked.
 */
#include "designer/active/active_solution.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnel {
namespace {

// A resistor value is read in kΩ when capacitances are in nF and in MΩ when they are in µF, so 22
// becomes 22 000 and 1.5 becomes 1.5e6.
TEST(EqualValueInBaseUnits, ConvertsMicroAndNanoFaradsAndMegaAndKiloOhms) {
    const struct {
        Real entered;
        char kind;
        const char* capacitanceUnit;
        Real expected;
    } cases[] = {
        {4.7, 'C', "nF", 4.7e-9},
        {10, 'C', "µF", 1e-5},
        {22, 'R', "nF", 22000},
        {1.5, 'R', "µF", 1.5e6},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EqualValueInBaseUnits(c.entered, c.kind, c.capacitanceUnit), c.expected, 1e-12 * c.expected)
            << c.entered << c.kind << c.capacitanceUnit;
    }
}

// Butterworth low-pass at −3 dB with every section ratio 1, and a proceed answer already given as
// 'P'.
DesignState ActiveState(int order, char kind, Real amplification) {
    DesignState state;
    state.approximation = 'B';
    state.responseType = 'D';
    state.passAttenuationEntry = -3;
    state.order = order;
    state.active.equalValueKind = kind;
    state.active.amplification = amplification;
    state.active.valueRatio = {0, 1, 1, 1};
    state.active.proceedAnswer = 'P';
    return state;
}

// The change, step count and matrix entry planted before the call must not survive. The three
// steps match the equal-resistor unity-gain row of the Newton table.
TEST(SolveActiveSections, SolvedDesignClearsRedesignAndResetsTheAttempt) {
    DesignState state = ActiveState(2, 'R', 1);
    state.solver.maxRelativeChange = 0.01;
    state.solver.iterationCount = 150;
    state.solver.newtonMatrix[4][4] = 5;
    EXPECT_EQ(SolveActiveSections(state), SolveOutcome::Solved);
    EXPECT_FALSE(state.redesignPending);
    EXPECT_EQ(state.active.proceedAnswer, '0');
    EXPECT_EQ(state.solver.iterationCount, 3);
    EXPECT_EQ(state.solver.maxRelativeChange, 0.5);
    EXPECT_EQ(state.solver.newtonMatrix[4][4], 0);
    EXPECT_EQ(state.solver.normalizedValue[0], 1);
}

TEST(SolveActiveSections, FailedAttemptsAskForARedesign) {
    const struct {
        int order;
        char kind;
        Real amplification;
        SolveOutcome outcome;
    } cases[] = {
        {2, 'C', 1, SolveOutcome::NotConverged},
        {3, 'C', 3, SolveOutcome::SingularJacobian},
        {2, 'R', std::numeric_limits<Real>::quiet_NaN(), SolveOutcome::NotConverged},
        {1, 'R', 1, SolveOutcome::NotConverged},
        {7, 'R', 1, SolveOutcome::NotConverged},
    };
    for (const auto& c : cases) {
        DesignState state = ActiveState(c.order, c.kind, c.amplification);
        // Cleared beforehand so that only the solve can set the flag checked below.
        state.redesignPending = false;
        EXPECT_EQ(SolveActiveSections(state), c.outcome) << c.order << c.kind << c.amplification;
        EXPECT_TRUE(state.redesignPending);
    }
}

TEST(SolveActiveSections, NumericBreakdownStopsAtOnceAndIsRecorded) {
    DesignState state = ActiveState(2, 'R', std::numeric_limits<Real>::quiet_NaN());
    SolveActiveSections(state);
    EXPECT_TRUE(state.solver.numericBreakdown);
    // The NaN gain is caught at the first step, so no more than one step is counted.
    EXPECT_LE(state.solver.iterationCount, 1);
}

}  // namespace
}  // namespace varnel
