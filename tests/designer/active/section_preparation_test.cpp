/*
 * Checks the pole and target-polynomial preparation. PreparePoleFactors takes the pass-band
 * attenuation as a negative dB value and writes per-factor pole real parts, squared pole
 * magnitudes and a factor count. BuildTargetPolynomial then multiplies those factors into the
 * target coefficients t0..tn, so it runs after PreparePoleFactors on the same state. Further tests
 * pin the factor counts per order, reuse of a state after a longer design, and the bounds of
 * fillVector and fillMatrix.
 */
#include "designer/active/section_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

DesignState Prepared(Approximation approximation, int order, Real passDb) {
    DesignState state;
    state.approximation = approximation;
    state.order = order;
    PreparePoleFactors(state, -passDb);
    BuildTargetPolynomial(state, state.solver.poleRealPart, order);
    return state;
}

struct TargetCase {
    Approximation approximation;
    Real passDb;
    std::vector<Real> targets;  // t0..tn
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, MatchTheNormalisedPrototypeDenominator) {
    const TargetCase& c = GetParam();
    // The order is the length of the target list minus one, covering t0 through tn.
    const int n = static_cast<int>(c.targets.size()) - 1;
    const DesignState state = Prepared(c.approximation, n, c.passDb);
    for (int i = 0; i <= n; ++i) {
        EXPECT_NEAR(state.solver.targetCoefficient[i], c.targets[i], 1e-6) << "t" << i;
    }
    // Every coefficient above the order, up to kArraySize, must be exactly zero.
    for (int i = n + 1; i < kArraySize; ++i) {
        EXPECT_EQ(state.solver.targetCoefficient[i], 0) << "t" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prototypes, Targets,
    ::testing::Values(
        TargetCase{'B', 3, {1, 1.414214, 1}},
        TargetCase{'B', 3, {1, 2, 2, 1}},
        TargetCase{'B', 3, {1, 2.613126, 3.414214, 2.613126, 1}},
        TargetCase{'B', 3, {1, 3.236068, 5.236068, 5.236068, 3.236068, 1}},
        TargetCase{'B', 3, {1, 3.863703, 7.464102, 9.141620, 7.464102, 3.863703, 1}},
        TargetCase{'C', 1, {1, 0.995668, 0.907021}},
        TargetCase{'C', 1, {1, 2.520644, 2.011658, 2.035389}},
        TargetCase{'C', 0.5, {1, 2.705325, 4.529385, 3.158907, 2.638170}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) {
        // Each approximation appears only once per order, so the name plus the order is unique.
        return std::string(info.param.approximation == 'C' ? "Chebyshev" : "Butterworth") + "_order" +
               std::to_string(info.param.targets.size() - 1);
    });

struct PoleCase {
    Approximation approximation;
    int order;
    Real passDb;
    std::vector<Real> sigma;
    std::vector<Real> squaredMagnitude;  // only where it is checked
};

TEST(PreparePoleFactors, GivesThePolesOfEachFactor) {
    // For odd orders the first factor is the real pole, e.g. −1 for fifth-order Butterworth. The
    // Butterworth squared magnitudes listed are all 1.
    const PoleCase cases[] = {
        {'B', 2, 3, {-0.707107}, {1}},
        {'B', 4, 3, {-0.382683, -0.923880}, {1, 1}},
        {'B', 5, 3, {-1, -0.309017, -0.809017}, {1, 1, 1}},
        {'C', 2, 1, {-0.548867}, {1.102510}},
        {'C', 3, 1, {-0.494171, -0.247085}, {}},
    };
    for (const PoleCase& c : cases) {
        DesignState state;
        state.approximation = c.approximation;
        state.order = c.order;
        PreparePoleFactors(state, -c.passDb);
        EXPECT_EQ(state.solver.factorCount, static_cast<int>(c.sigma.size()));
        for (std::size_t k = 0; k < c.sigma.size(); ++k) {
            EXPECT_NEAR(state.solver.poleRealPart[k + 1], c.sigma[k], 1e-6) << c.approximation << c.order;
        }
        for (std::size_t k = 0; k < c.squaredMagnitude.size(); ++k) {
            EXPECT_NEAR(state.solver.poleSquaredMagnitude[k + 1], c.squaredMagnitude[k], 1e-6);
        }
        // Index 0 of the pole arrays stays zero, since factors start at index 1.
        EXPECT_EQ(state.solver.poleRealPart[0], 0);
    }
    DesignState chebyshev;
    chebyshev.approximation = 'C';
    chebyshev.order = 3;
    PreparePoleFactors(chebyshev, -1);
    // Third-order Chebyshev's squared magnitude is checked here, and only for its second factor.
    EXPECT_NEAR(chebyshev.solver.poleSquaredMagnitude[2], 0.994205, 1e-6);
}

TEST(PreparePoleFactors, FactorCountsFollowTheOrder) {
    // Orders 2 to 6 give n/2 factors rounded up, which matches the sigma counts in the table
    // above.
    const int expected[] = {1, 2, 2, 3, 3};
    for (int n = 2; n <= 6; ++n) {
        DesignState state;
        state.approximation = 'C';
        state.order = n;
        PreparePoleFactors(state, -0.5);
        EXPECT_EQ(state.solver.factorCount, expected[n - 2]) << n;
    }
}

TEST(PreparePoleFactors, ButterworthTargetsIgnoreThePassBandAttenuation) {
    for (int n = 2; n <= 6; ++n) {
        const DesignState small = Prepared('B', n, 0.1);
        const DesignState large = Prepared('B', n, 6);
        // The Butterworth coefficients must be bit-identical for 0.1 dB and 6 dB pass bands.
        EXPECT_EQ(small.solver.targetCoefficient, large.solver.targetCoefficient) << n;
    }
}

TEST(PreparePoleFactors, ClearsLeftoversOfALongerPreviousDesign) {
    // A state first prepared for order 6 is reused for order 2, and the pole entries and
    // coefficients beyond order 2 must return to zero.
    DesignState state = Prepared('C', 6, 1);
    state.order = 2;
    PreparePoleFactors(state, -1);
    BuildTargetPolynomial(state, state.solver.poleRealPart, 2);
    EXPECT_EQ(state.solver.poleRealPart[2], 0);
    EXPECT_EQ(state.solver.poleRealPart[3], 0);
    EXPECT_EQ(state.solver.targetCoefficient[3], 0);
    EXPECT_EQ(state.solver.targetCoefficient[6], 0);
}

TEST(PreparePoleFactors, OrdersWithoutPoleAnglesLeaveNoFactors) {
    // Orders 0, 1 and 7 lie outside 2 to 6 and must leave the factor count at zero.
    for (const int n : {0, 1, 7}) {
        DesignState state;
        state.approximation = 'B';
        state.order = n;
        PreparePoleFactors(state, -1);
        EXPECT_EQ(state.solver.factorCount, 0);
    }
}

TEST(FillHelpers, FillCountPlusOneElementsAndCopyRowZero) {
    RealArray vector{};
    vector.fill(9);
    // fillVector writes count + 1 entries, indices 0 to 3 here, and leaves index 4 at 9.
    fillVector(vector, 3, 2.5);
    EXPECT_EQ(vector[0], 2.5);
    EXPECT_EQ(vector[3], 2.5);
    EXPECT_EQ(vector[4], 9);

    RealMatrix matrix{};
    for (RealArray& row : matrix) {
        row.fill(7);
    }
    // fillMatrix sets rows and columns 0 to 4 to the value. Column 5 keeps 7 in every row,
    // matching row 0, and row 5 is untouched.
    fillMatrix(matrix, 4, 0);
    for (int row = 0; row <= 4; ++row) {
        EXPECT_EQ(matrix[row][0], 0);
        EXPECT_EQ(matrix[row][4], 0);
        EXPECT_EQ(matrix[row][5], 7) << "row " << row << " is a copy of row 0";
    }
    EXPECT_EQ(matrix[5][0], 7);
}

TEST(FillHelpers, CountsBeyondTheArrayAreClipped) {
    RealArray vector{};
    // A count of 255 exceeds the array. The helpers must stop at its end, having filled every
    // element.
    fillVector(vector, 255, 1);
    for (const Real value : vector) {
        EXPECT_EQ(value, 1);
    }
    RealMatrix matrix{};
    fillMatrix(matrix, 255, 3);
    EXPECT_EQ(matrix[kArraySize - 1][kArraySize - 1], 3);
}

}  // namespace
}  // namespace varnel
