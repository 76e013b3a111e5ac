/*
 * Checks the Newton solve of the active sections' normalized unknowns at three levels.
 * SolveActiveSections is run on a table of designs with known step counts and solutions.
 * SolveLinearSystem is run on an augmented matrix whose solution lands in its last column. Single
 * NewtonStep calls run on an attempt set up by PreparePoleFactors, BuildTargetPolynomial, start
 * values and ComputeResiduals in that order. These check the damping and the singular Jacobian,
 * and show that a zero or non-finite value ends the attempt.
 */
#include "designer/active/newton_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "designer/active/active_solution.h"
#include "designer/active/section_equations.h"
#include "designer/active/section_preparation.h"

namespace varnel {
namespace {

// One table row; the solution lists x1..xn and its length sets the order.
struct NewtonCase {
    const char* name;
    Approximation approximation;
    ResponseType response;
    char equalValueKind;
    Real amplification;
    Real passDb;
    Real ratio2;
    SolveOutcome outcome;
    int steps;
    std::vector<Real> solution;  // empty when the attempt fails
};

// Lets gtest show a failing row by its name.
void PrintTo(const NewtonCase& c, std::ostream* os) { *os << c.name; }

class NewtonCases : public ::testing::TestWithParam<NewtonCase> {};

TEST_P(NewtonCases, ReachTheirSolutionOrFailAfterTheKnownNumberOfSteps) {
    const NewtonCase& c = GetParam();
    DesignState state;
    state.approximation = c.approximation;
    state.responseType = c.response;
    // The table gives the attenuation as a positive figure, while the entry holds it negated, e.g.
    // −3.
    state.passAttenuationEntry = -c.passDb;
    state.active.equalValueKind = c.equalValueKind;
    state.active.amplification = c.amplification;
    state.active.valueRatio = {0, 1, c.ratio2, 1};
    // The two failing rows have no solution to size the order from: the singular one is third
    // order, the other second order.
    state.order = c.solution.empty() ? (c.outcome == SolveOutcome::SingularJacobian ? 3 : 2)
                                     : static_cast<int>(c.solution.size());
    EXPECT_EQ(SolveActiveSections(state), c.outcome);
    // Step counts are compared exactly, so any change to damping or to the stopping test shows
    // here.
    EXPECT_EQ(state.solver.iterationCount, c.steps);
    for (std::size_t i = 0; i < c.solution.size(); ++i) {
        // The unknowns are stored from index 1.
        EXPECT_NEAR(state.solver.normalizedValue[i + 1], c.solution[i], 1e-6) << "x" << i + 1;
    }
}

// A ratio of 2 for the second section halves x3 and x4 of the equal-ratio fourth-order row
// (0.923880 to 0.461940, 1.082392 to 0.541196). It leaves x1 and x2 unchanged.
INSTANTIATE_TEST_SUITE_P(
    Designs, NewtonCases,
    ::testing::Values(
        NewtonCase{"ButterworthEqualCGainOf1586", 'B', 'D', 'C', 1.586, 3, 1, SolveOutcome::Solved, 6,
                   {0.413849, 2.416339}},
        NewtonCase{"ButterworthEqualCGainOf2", 'B', 'D', 'C', 2, 3, 1, SolveOutcome::Solved, 5,
                   {1.414214, 0.707107}},
        NewtonCase{"ButterworthEqualRUnityGain", 'B', 'D', 'R', 1, 3, 1, SolveOutcome::Solved, 3,
                   {0.707107, 1.414214}},
        NewtonCase{"ButterworthHighPassEqualCUnityGain", 'B', 'H', 'C', 1, 3, 1, SolveOutcome::Solved, 3,
                   {0.707107, 1.414214}},
        NewtonCase{"ChebyshevEqualRUnityGain", 'C', 'D', 'R', 1, 1, 1, SolveOutcome::Solved, 3,
                   {0.497834, 1.821934}},
        NewtonCase{"ButterworthThirdOrderEqualR", 'B', 'D', 'R', 1, 3, 1, SolveOutcome::Solved, 6,
                   {0.202451, 3.546818, 1.392647}},
        NewtonCase{"ButterworthFourthOrderEqualR", 'B', 'D', 'R', 1, 3, 1, SolveOutcome::Solved, 10,
                   {0.382683, 2.613126, 0.923880, 1.082392}},
        NewtonCase{"ButterworthFourthOrderDoubledSecondSection", 'B', 'D', 'R', 1, 3, 2,
                   SolveOutcome::Solved, 12, {0.382683, 2.613126, 0.461940, 0.541196}},
        NewtonCase{"ChebyshevFourthOrderEqualCGainOf2", 'C', 'D', 'C', 2, 1, 1, SolveOutcome::Solved, 6,
                   {0.282890, 3.583305, 2.411396, 1.484253}},
        NewtonCase{"ButterworthEqualCUnityGainHasNoRealSolution", 'B', 'D', 'C', 1, 3, 1,
                   SolveOutcome::NotConverged, 201, {}},
        NewtonCase{"ButterworthThirdOrderEqualCGainOf3MeetsASingularJacobian", 'B', 'D', 'C', 3, 3, 1,
                   SolveOutcome::SingularJacobian, 34, {}}),
    [](const ::testing::TestParamInfo<NewtonCase>& info) { return std::string(info.param.name); });

// Fills rows 1..n, columns 1..n+1 of the Newton matrix.
void SetMatrix(DesignState& state, const std::vector<std::vector<Real>>& rows) {
    // The vector is 0-based and the matrix 1-based; the last column of each row is the right-hand
    // side.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            state.solver.newtonMatrix[i + 1][j + 1] = rows[i][j];
        }
    }
}

TEST(SolveLinearSystem, SolvesWithRowExchangesIntoTheLastColumn) {
    DesignState state;
    // x = (1, -2, 3); the first column has a zero on top, forcing a swap.
    SetMatrix(state, {{0, 2, 1, -1}, {3, 1, -1, -2}, {1, -1, 2, 9}});
    // The solution overwrites column n+1, here column 4.
    SolveLinearSystem(state, 3);
    EXPECT_FALSE(state.solver.jacobianSingular);
    EXPECT_NEAR(state.solver.newtonMatrix[1][4], 1, 1e-14);
    EXPECT_NEAR(state.solver.newtonMatrix[2][4], -2, 1e-14);
    EXPECT_NEAR(state.solver.newtonMatrix[3][4], 3, 1e-14);
}

TEST(SolveLinearSystem, APivotOfExactlyThresholdCountsAsSingular) {
    const struct {
        Real pivot;
        bool singular;
    } cases[] = {{kPivotThreshold, true}, {-kPivotThreshold, true}, {0, true}, {2 * kPivotThreshold, false}};
    for (const auto& c : cases) {
        DesignState state;
        SetMatrix(state, {{1, 0, 1}, {0, c.pivot, 1}});
        SolveLinearSystem(state, 2);
        EXPECT_EQ(state.solver.jacobianSingular, c.singular) << c.pivot;
    }
}

// Butterworth order 2, low-pass, with the dialog's start values.
DesignState StartedAttempt(char kind, Real amplification) {
    DesignState state;
    state.approximation = 'B';
    state.responseType = 'D';
    state.order = 2;
    state.active.equalValueKind = kind;
    state.active.amplification = amplification;
    // Pole factors for a −3 dB pass attenuation must come before the target polynomial built from
    // their real parts.
    PreparePoleFactors(state, -3);
    BuildTargetPolynomial(state, state.solver.poleRealPart, 2);
    state.solver.normalizedValue = {1, 0.5, 1.5};
    // NewtonStep works from the residuals held in the state, so they must match the unknowns
    // before the first step.
    ComputeResiduals(state, amplification);
    return state;
}

TEST(NewtonStep, KeepsResidualsOfTheNewUnknownsAndCountsTheStep) {
    DesignState state = StartedAttempt('R', 1);
    const Real change = NewtonStep(state);
    EXPECT_GT(change, 0);
    EXPECT_EQ(state.solver.iterationCount, 1);
    const RealArray residual = state.solver.residual;
    // Recomputing at the new unknowns yields the stored residuals exactly, so a step leaves state
    // and residuals consistent.
    ComputeResiduals(state, 1);
    EXPECT_EQ(state.solver.residual, residual);
}

TEST(NewtonStep, DampsEveryUnknownToHalfItsValue) {
    DesignState state = StartedAttempt('R', 1);
    // Far from the solution, so the undamped step would be large. With the bound below, x1 = 50
    // can only move to between 25 and 75, and no unknown can reach zero or go negative.
    state.solver.normalizedValue = {1, 50, 0.01};
    ComputeResiduals(state, 1);
    const RealArray before = state.solver.normalizedValue;
    const Real change = NewtonStep(state);
    ASSERT_GT(change, 0.5);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_LE(std::fabs(state.solver.normalizedValue[j] - before[j]), 0.5 * before[j] * (1 + 1e-12));
        EXPECT_GT(state.solver.normalizedValue[j], 0);
    }
}

TEST(NewtonStep, SingularJacobianLeavesTheAttemptUntouched) {
    // Equal capacitors with a gain of 2: the first residual does not depend on
    // x2 and the second only through the tiny x1, so the second pivot falls
    // below the threshold.
    DesignState state = StartedAttempt('C', 2);
    state.solver.normalizedValue = {1, 1e-13, 1e-13};
    ComputeResiduals(state, 2);
    const RealArray x = state.solver.normalizedValue;
    const RealArray residual = state.solver.residual;
    // A singular Jacobian returns a change of 0 and counts no step.
    EXPECT_EQ(NewtonStep(state), 0);
    EXPECT_TRUE(state.solver.jacobianSingular);
    EXPECT_EQ(state.solver.normalizedValue, x);
    EXPECT_EQ(state.solver.residual, residual);
    EXPECT_EQ(state.solver.iterationCount, 0);
}

TEST(NewtonStep, AnUnknownOfExactlyZeroEndsTheAttempt) {
    DesignState state = StartedAttempt('R', 1);
    state.solver.normalizedValue[2] = 0;
    ComputeResiduals(state, 1);
    // Written as not-at-most-tolerance, so a NaN change also passes, since any comparison with NaN
    // is false.
    EXPECT_FALSE(NewtonStep(state) <= state.solver.tolerance);
    EXPECT_TRUE(state.solver.numericBreakdown);
}

TEST(NewtonStep, ValuesThatAreNotFiniteEndTheAttempt) {
    const struct {
        const char* name;
        Real x1;
        Real amplification;
    } cases[] = {
        {"unknown overflowing in the products", 1e300, 1},
        {"infinite unknown", std::numeric_limits<Real>::infinity(), 1},
        {"gain that is not a number", 0.5, std::numeric_limits<Real>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        DesignState state = StartedAttempt('R', c.amplification);
        state.solver.normalizedValue[1] = c.x1;
        state.solver.normalizedValue[2] = c.x1;
        ComputeResiduals(state, c.amplification);
        // A NaN change passes here for the same reason.
        EXPECT_FALSE(NewtonStep(state) <= state.solver.tolerance) << c.name;
        EXPECT_TRUE(state.solver.numericBreakdown) << c.name;
    }
}

}  // namespace
}  // namespace varnel
