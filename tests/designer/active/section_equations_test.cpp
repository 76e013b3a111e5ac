/*
 * Checks the residuals that ComputeResiduals writes for the Sallen-Key coefficient-matching
 * equations. Each test fills 1-based normalised element values and target coefficients through
 * EquationState, calls ComputeResiduals with the amplifier gain a, and compares each residual with
 * a coefficient minus its target written out by hand. Fourth order is checked as the product of
 * two second-order sections. The high-pass and value-ratio cases are compared against an
 * equivalent low-pass or rescaled state rather than against formulas.
 */
#include "designer/active/section_equations.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace varnel {
namespace {

// Values and targets are stored from index 1 upward and index 0 keeps its default. A list longer
// than the order is stored in full. Every section ratio is 1 until a test changes it.
DesignState EquationState(int order, ResponseType response, char kind,
                          std::initializer_list<Real> x, std::initializer_list<Real> targets) {
    DesignState state;
    state.order = order;
    state.responseType = response;
    state.active.equalValueKind = kind;
    state.active.valueRatio = {0, 1, 1, 1};
    int i = 1;
    for (const Real value : x) {
        state.solver.normalizedValue[i++] = value;
    }
    i = 1;
    for (const Real value : targets) {
        state.solver.targetCoefficient[i++] = value;
    }
    return state;
}

TEST(SectionHelpers, WriteTheSallenKeyCoefficients) {
    // With a = 1.5 the factors 2 − a and 1 − a appear as 0.5 and −0.5, the same forms the residual
    // tests below expect in their first coefficients.
    EXPECT_DOUBLE_EQ(linearTermEqualC(1.5, 2, 3), 0.5 * 2 + 3);
    EXPECT_DOUBLE_EQ(linearTermEqualR(1.5, 2, 3), -0.5 * 2 + 6);
    EXPECT_DOUBLE_EQ(quadraticTermThirdOrderC(1.5, 4, 2, 3), 0.5 * 2 * 4 + 2 * 3 * 4 + 3 * 2);
}

TEST(ComputeResiduals, SecondOrderWithEqualCapacitors) {
    // a = 2 makes the x2 term vanish and a = 2.7 makes it negative, while the product residual
    // does not depend on a.
    for (const Real a : {1.0, 2.0, 2.7}) {
        DesignState state = EquationState(2, 'D', 'C', {0.8, 1.7}, {1.4, 1});
        ComputeResiduals(state, a);
        EXPECT_NEAR(state.solver.residual[1], (2 - a) * 1.7 + 0.8 - 1.4, 1e-15) << a;
        EXPECT_NEAR(state.solver.residual[2], 0.8 * 1.7 - 1, 1e-15);
    }
}

TEST(ComputeResiduals, SecondOrderWithEqualResistors) {
    // Values near 1/√2 and √2 with gain 1 meet the targets t1 = 1.414214 and t2 = 1: 2·0.707107 −
    // 1.414214 = 0 and 0.707107·1.414214 ≈ 1.0000003, hence the 1e-6 tolerance.
    DesignState state = EquationState(2, 'D', 'R', {0.707107, 1.414214}, {1.414214, 1});
    ComputeResiduals(state, 1);
    EXPECT_NEAR(state.solver.residual[1], 0, 1e-6);
    EXPECT_NEAR(state.solver.residual[2], 0, 1e-6);
    // With a = 3 the factor 1 − a = −2 turns the first residual into 2·x1 − 2·x2 − t1.
    ComputeResiduals(state, 3);
    EXPECT_NEAR(state.solver.residual[1], 2 * 0.707107 - 2 * 1.414214 - 1.414214, 1e-12);
}

TEST(ComputeResiduals, ThirdOrderWithEqualCapacitors) {
    const Real a = 1.2, x1 = 0.3, x2 = 1.1, x3 = 2.4;
    DesignState state = EquationState(3, 'D', 'C', {x1, x2, x3}, {2, 2, 1});
    ComputeResiduals(state, a);
    EXPECT_NEAR(state.solver.residual[1], (3 - a) * x3 + (2 - a) * x2 + x1 - 2, 1e-14);
    EXPECT_NEAR(state.solver.residual[2], (2 - a) * x2 * x3 + 2 * x1 * x3 + x1 * x2 - 2, 1e-14);
    EXPECT_NEAR(state.solver.residual[3], x1 * x2 * x3 - 1, 1e-14);
}

TEST(ComputeResiduals, ThirdOrderWithEqualResistors) {
    const Real a = 1.2, x1 = 0.3, x2 = 1.1, x3 = 2.4;
    // Zero targets make each residual equal to the raw coefficient.
    DesignState state = EquationState(3, 'D', 'R', {x1, x2, x3}, {0, 0, 0});
    ComputeResiduals(state, a);
    EXPECT_NEAR(state.solver.residual[1], 3 * x1 + x3 + 2 * (1 - a) * x2, 1e-14);
    EXPECT_NEAR(state.solver.residual[2], (1 - a) * x2 * x3 + 2 * x1 * (x2 + x3), 1e-14);
    EXPECT_NEAR(state.solver.residual[3], x1 * x2 * x3, 1e-14);
}

TEST(ComputeResiduals, FourthOrderMultipliesTwoSecondOrderSections) {
    const Real a = 1.3, rho = 2.2, x1 = 0.4, x2 = 1.9, x3 = 0.7, x4 = 1.2;
    DesignState state = EquationState(4, 'D', 'C', {x1, x2, x3, x4}, {1, 2, 3, 4});
    state.active.valueRatio[2] = rho;
    ComputeResiduals(state, a);
    // The second section's linear term scales by rho and its quadratic term by rho². The residuals
    // are the coefficients of (1 + a1·s + q1·s²)(1 + a2·s + q2·s²) minus the targets 1 to 4.
    const Real a1 = (2 - a) * x2 + x1, q1 = x1 * x2;
    const Real a2 = rho * ((2 - a) * x4 + x3), q2 = rho * rho * x3 * x4;
    EXPECT_NEAR(state.solver.residual[1], a1 + a2 - 1, 1e-13);
    EXPECT_NEAR(state.solver.residual[2], q1 + q2 + a1 * a2 - 2, 1e-13);
    EXPECT_NEAR(state.solver.residual[3], a1 * q2 + a2 * q1 - 3, 1e-13);
    EXPECT_NEAR(state.solver.residual[4], q1 * q2 - 4, 1e-13);
}

// High-pass with equal capacitors must give exactly the residual array of low-pass with equal
// resistors, and the other way round, for every order from 2 to 6.
TEST(ComputeResiduals, HighPassUsesTheEquationsOfTheOtherEqualKind) {
    for (const char kind : {'C', 'R'}) {
        const char other = kind == 'C' ? 'R' : 'C';
        for (int n = 2; n <= 6; ++n) {
            DesignState high = EquationState(n, 'H', kind, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5}, {1, 2, 3, 4, 5, 6});
            DesignState low = EquationState(n, 'D', other, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5}, {1, 2, 3, 4, 5, 6});
            ComputeResiduals(high, 1.7);
            ComputeResiduals(low, 1.7);
            EXPECT_EQ(high.solver.residual, low.solver.residual) << kind << n;
        }
    }
}

TEST(ComputeResiduals, OnlyTheTimeConstantsOfLaterSectionsMatter) {
    const struct {
        ResponseType response;
        Real unknownScale;  // applied to x3, x4 when the common value doubles
    } cases[] = {{'D', 0.5}, {'H', 2.0}};
    for (const auto& c : cases) {
        DesignState base = EquationState(4, c.response, 'R', {0.4, 1.9, 0.7, 1.2}, {1, 2, 3, 4});
        base.active.valueRatio[2] = 1.5;
        DesignState doubled = base;
        doubled.active.valueRatio[2] = 3;
        // Doubling the ratio from 1.5 to 3 while halving x3 and x4 (low-pass) or doubling them
        // (high-pass) is expected to leave every residual unchanged.
        doubled.solver.normalizedValue[3] *= c.unknownScale;
        doubled.solver.normalizedValue[4] *= c.unknownScale;
        ComputeResiduals(base, 1);
        ComputeResiduals(doubled, 1);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(doubled.solver.residual[i], base.solver.residual[i], 1e-13) << c.response << i;
        }
    }
}

TEST(SectionCountForOrder, OneTwoOrThreeSections) {
    // Orders 2 to 6 give n/2 sections rounded down, so an odd order's extra element belongs to the
    // last section.
    const int expected[] = {1, 1, 2, 2, 3};
    for (int n = 2; n <= 6; ++n) {
        EXPECT_EQ(SectionCountForOrder(n), expected[n - 2]);
    }
}

}  // namespace
}  // namespace varnel
