// The damped Newton iteration: the known solutions and step counts of the
// section equations from x_i = i - 1/2, the failures, and single steps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "varnel/filter/classic/newton_solver.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

// Describes one design run: the family, response, which parts are equal, amplifier gain, pass
// loss, section-2 ratio and order. It also holds the expected step count, together with either the
// normalised values x1..xn or the reason no solution exists.
struct NewtonCase {
    const char* name;
    Approximation approximation;
    Response response;
    EqualParts equal;
    double gain;
    double passDb;
    double ratio2;  // common value of section 2 over that of section 1
    int order;
    int steps;
    std::vector<double> solution;  // empty: no solution, for `reason`
    NoSolutionReason reason = NoSolutionReason::StepLimit;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const NewtonCase& c, std::ostream* out) { *out << c.name; }

class NewtonCases : public ::testing::TestWithParam<NewtonCase> {};

TEST_P(NewtonCases, ReachTheirSolutionOrFailAfterTheKnownNumberOfSteps) {
    const NewtonCase& c = GetParam();
    // The order is passed directly. The requirements supply the family, response and pass loss,
    // and the estimate supplies only the 1 kHz low-pass edge.
    const Requirements requirements = scheme(A, c.approximation, c.response, c.passDb, -40, {});
    OrderEstimate estimate;
    estimate.lowPassEdgeHz = 1e3;
    // Uses 10 nF when the capacitors are equal and 10 kΩ otherwise; section 2 gets ratio2 times
    // that value.
    const double v = c.equal == EqualC ? 10e-9 : 10e3;
    const ActiveOptions options{c.equal, {v, c.ratio2 * v, v}, c.gain};
    const ActiveOutcome outcome = designActiveChain(requirements, estimate, c.order, options);
    // An empty solution means the case expects NoSolution, with the given reason, after the given
    // number of steps.
    if (c.solution.empty()) {
        ASSERT_TRUE(std::holds_alternative<NoSolution>(outcome));
        EXPECT_EQ(std::get<NoSolution>(outcome).reason, c.reason);
        EXPECT_EQ(std::get<NoSolution>(outcome).steps, c.steps);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(outcome));
    const SallenKeyChain& chain = std::get<SallenKeyChain>(outcome);
    EXPECT_EQ(chain.newtonSteps, c.steps);
    // normalizedValue counts from 1, and the 1e-6 tolerance matches the six decimals of the
    // tabulated solutions.
    for (int i = 1; i <= c.order; ++i) EXPECT_NEAR(chain.normalizedValue[i], c.solution[i - 1], 1e-6) << "x" << i;
}

// Doubling section 2's value in the fourth-order equal-R case halves that section's unknowns:
// 0.923880 / 2 = 0.461940 and 1.082392 / 2 = 0.541196. Section 1 keeps 0.382683 and 2.613126.
INSTANTIATE_TEST_SUITE_P(
    Designs, NewtonCases,
    ::testing::Values(
        NewtonCase{"ButterworthEqualCGainOf1586", B, LP, EqualC, 1.586, -3, 1, 2, 6, {0.413849, 2.416339}},
        NewtonCase{"ButterworthEqualCGainOf2", B, LP, EqualC, 2, -3, 1, 2, 5, {1.414214, 0.707107}},
        NewtonCase{"ButterworthEqualRUnityGain", B, LP, EqualR, 1, -3, 1, 2, 3, {0.707107, 1.414214}},
        NewtonCase{"ButterworthHighPassEqualCUnityGain", B, HP, EqualC, 1, -3, 1, 2, 3, {0.707107, 1.414214}},
        NewtonCase{"ChebyshevEqualRUnityGain", C, LP, EqualR, 1, -1, 1, 2, 3, {0.497834, 1.821934}},
        NewtonCase{"ButterworthThirdOrderEqualR", B, LP, EqualR, 1, -3, 1, 3, 6, {0.202451, 3.546818, 1.392647}},
        NewtonCase{"ButterworthFourthOrderEqualR", B, LP, EqualR, 1, -3, 1, 4, 10,
                   {0.382683, 2.613126, 0.923880, 1.082392}},
        NewtonCase{"ButterworthFourthOrderDoubledSecondSection", B, LP, EqualR, 1, -3, 2, 4, 12,
                   {0.382683, 2.613126, 0.461940, 0.541196}},
        NewtonCase{"ChebyshevFourthOrderEqualCGainOf2", C, LP, EqualC, 2, -1, 1, 4, 6,
                   {0.282890, 3.583305, 2.411396, 1.484253}},
        NewtonCase{"ButterworthEqualCUnityGainHasNoRealSolution", B, LP, EqualC, 1, -3, 1, 2, 201, {},
                   NoSolutionReason::StepLimit},
        NewtonCase{"ButterworthThirdOrderEqualCGainOf3MeetsASingularJacobian", B, LP, EqualC, 3, -3, 1, 3, 34, {},
                   NoSolutionReason::SingularJacobian},
        NewtonCase{"GainThatIsNotANumberBreaksDown", B, LP, EqualR, std::numeric_limits<double>::quiet_NaN(), -3,
                   1, 2, 0, {}, NoSolutionReason::Breakdown},
        NewtonCase{"OrderWithoutEquations", B, LP, EqualR, 1, -3, 1, 7, 0, {}, NoSolutionReason::Breakdown}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills rows 1..n, columns 1..n+1.
AugmentedMatrix matrix(const std::vector<std::vector<double>>& rows) {
    // The matrix is value-initialised, so row 0, column 0 and every entry beyond the given rows
    // are zero; the given rows are stored from index 1.
    AugmentedMatrix m{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j) m[i + 1][j + 1] = rows[i][j];
    return m;
}

TEST(SolveLinearSystem, SolvesWithRowExchangesIntoTheLastColumn) {
    // x = (1, -2, 3); the first column has a zero on top, forcing a swap.
    AugmentedMatrix m = matrix({{0, 2, 1, -1}, {3, 1, -1, -2}, {1, -1, 2, 9}});
    // Substituting x = (1, -2, 3) gives 0 - 4 + 3 = -1, 3 - 2 - 3 = -2 and 1 + 2 + 6 = 9. The
    // solution replaces column n + 1 = 4.
    ASSERT_TRUE(solveLinearSystem(m, 3));
    EXPECT_NEAR(m[1][4], 1, 1e-14);
    EXPECT_NEAR(m[2][4], -2, 1e-14);
    EXPECT_NEAR(m[3][4], 3, 1e-14);
}

TEST(SolveLinearSystem, APivotOfExactlyTheThresholdCountsAsSingular) {
    // Pins the boundary: a pivot whose size is at most kPivotThreshold, of either sign, counts as
    // singular, while twice the threshold solves.
    for (const auto& [pivot, singular] : {std::pair{kPivotThreshold, true}, std::pair{-kPivotThreshold, true},
                                          std::pair{0.0, true}, std::pair{2 * kPivotThreshold, false}}) {
        // A diagonal system whose second pivot is the value under test.
        AugmentedMatrix m = matrix({{1, 0, 1}, {0, pivot, 1}});
        EXPECT_EQ(!solveLinearSystem(m, 2), singular) << pivot;
    }
}

// Butterworth order 2, low-pass, 3 dB.
SectionEquations butterworthSecondOrder(EqualParts equal, double gain) {
    SectionEquations e;
    e.order = 2;
    e.equal = equal;
    e.gain = gain;
    e.target = targetPolynomial(poleFactors(Approximation::Butterworth, 2, -3), 2);
    return e;
}

TEST(NewtonStep, KeepsResidualsOfTheNewUnknownsAndCountsTheStep) {
    const auto e = butterworthSecondOrder(EqualR, 1);
    // Slot 0 is 1 in every start vector in these tests; only slots 1 and 2 are inspected as
    // unknowns.
    NewtonState state = startNewton(e, {1, 0.5, 1.5});
    EXPECT_GT(newtonStep(e, state), 0);
    EXPECT_EQ(state.steps, 1);
    // After a step, the stored residual belongs to the new x, not to the x the step started from.
    EXPECT_EQ(state.residual, e.residuals(state.x));
}

TEST(NewtonStep, DampsEveryUnknownToHalfItsValue) {
    const auto e = butterworthSecondOrder(EqualR, 1);
    // Starting values of 50 and 0.01 lie far from the solution, so the first step's change exceeds
    // kMaxRelativeChange and the damping applies.
    NewtonState state = startNewton(e, {1, 50, 0.01});
    const Unknowns before = state.x;
    ASSERT_GT(newtonStep(e, state), kMaxRelativeChange);
    for (int j = 1; j <= 2; ++j) {
        // Each unknown moves by at most half its old value; x1 = 50, for example, ends between 25
        // and 75, which also keeps it positive. The factor 1 + 1e-12 allows for rounding.
        EXPECT_LE(std::fabs(state.x[j] - before[j]), 0.5 * before[j] * (1 + 1e-12));
        EXPECT_GT(state.x[j], 0);
    }
}

TEST(NewtonStep, SingularJacobianLeavesTheAttemptUntouched) {
    // Equal capacitors with a gain of 2: the first residual does not depend on
    // x2 and the second only through the tiny x1, so the second pivot falls
    // below the threshold.
    const auto e = butterworthSecondOrder(EqualC, 2);
    NewtonState state = startNewton(e, {1, 1e-13, 1e-13});
    const NewtonState before = state;
    // A return of 0 here is not convergence; state.singular tells the caller that the step was
    // refused and nothing changed.
    EXPECT_EQ(newtonStep(e, state), 0);
    EXPECT_TRUE(state.singular);
    EXPECT_EQ(state.x, before.x);
    EXPECT_EQ(state.residual, before.residual);
    EXPECT_EQ(state.steps, 0);
}

TEST(NewtonStep, UnknownsOfZeroOrValuesThatAreNotFiniteBreakDown) {
    const struct {
        const char* name;
        Unknowns x;
    } cases[] = {
        {"an unknown of exactly zero", {1, 0.5, 0}},
        {"an unknown overflowing in the products", {1, 1e300, 1e300}},
        {"an infinite unknown", {1, std::numeric_limits<double>::infinity(), 1}},
    };
    const auto e = butterworthSecondOrder(EqualR, 1);
    for (const auto& c : cases) {
        NewtonState state = startNewton(e, c.x);
        // Written as a negation so that a NaN return, which compares false, also passes; the
        // breakdown flag is what must be set.
        EXPECT_FALSE(newtonStep(e, state) <= kTolerance) << c.name;
        EXPECT_TRUE(state.breakdown) << c.name;
    }
}

}  // namespace
}  // namespace varnel::filter
