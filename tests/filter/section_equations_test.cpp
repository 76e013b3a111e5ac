// The residuals of the section equations against the polynomials of the
// Sallen-Key sections written out by hand.

#include <gtest/gtest.h>

#include <initializer_list>

#include "varnel/filter/classic/section_equations.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

SectionEquations equations(int order, Response response, EqualParts equal, double gain,
                           std::initializer_list<double> targets) {
    SectionEquations e;
    e.order = order;
    e.response = response;
    e.equal = equal;
    e.gain = gain;
    int i = 1;
    for (const double t : targets) e.target[i++] = t;
    return e;
}

Unknowns unknowns(std::initializer_list<double> values) {
    Unknowns x{};
    int i = 1;
    for (const double v : values) x[i++] = v;
    return x;
}

TEST(SectionHelpers, WriteTheSallenKeyCoefficients) {
    EXPECT_DOUBLE_EQ(linearTermEqualC(1.5, 2, 3), 0.5 * 2 + 3);
    EXPECT_DOUBLE_EQ(linearTermEqualR(1.5, 2, 3), -0.5 * 2 + 6);
    EXPECT_DOUBLE_EQ(quadraticTermThirdOrderC(1.5, 4, 2, 3), 0.5 * 2 * 4 + 2 * 3 * 4 + 3 * 2);
}

TEST(Residuals, SecondOrderWithEqualCapacitors) {
    for (const double a : {1.0, 2.0, 2.7}) {
        const Unknowns r = equations(2, Response::LowPass, EqualC, a, {1.4, 1}).residuals(unknowns({0.8, 1.7}));
        EXPECT_NEAR(r[1], (2 - a) * 1.7 + 0.8 - 1.4, 1e-15) << a;
        EXPECT_NEAR(r[2], 0.8 * 1.7 - 1, 1e-15);
    }
}

TEST(Residuals, SecondOrderWithEqualResistorsVanishAtTheButterworthSolution) {
    const auto e = equations(2, Response::LowPass, EqualR, 1, {1.414214, 1});
    const Unknowns r = e.residuals(unknowns({0.707107, 1.414214}));
    EXPECT_NEAR(r[1], 0, 1e-6);
    EXPECT_NEAR(r[2], 0, 1e-6);
}

TEST(Residuals, ThirdOrderSections) {
    const double a = 1.2, x1 = 0.3, x2 = 1.1, x3 = 2.4;
    const Unknowns c = equations(3, Response::LowPass, EqualC, a, {2, 2, 1}).residuals(unknowns({x1, x2, x3}));
    EXPECT_NEAR(c[1], (3 - a) * x3 + (2 - a) * x2 + x1 - 2, 1e-14);
    EXPECT_NEAR(c[2], (2 - a) * x2 * x3 + 2 * x1 * x3 + x1 * x2 - 2, 1e-14);
    EXPECT_NEAR(c[3], x1 * x2 * x3 - 1, 1e-14);
    const Unknowns r = equations(3, Response::LowPass, EqualR, a, {0, 0, 0}).residuals(unknowns({x1, x2, x3}));
    EXPECT_NEAR(r[1], 3 * x1 + x3 + 2 * (1 - a) * x2, 1e-14);
    EXPECT_NEAR(r[2], (1 - a) * x2 * x3 + 2 * x1 * (x2 + x3), 1e-14);
    EXPECT_NEAR(r[3], x1 * x2 * x3, 1e-14);
}

TEST(Residuals, FourthOrderMultipliesTwoSecondOrderSections) {
    const double a = 1.3, rho = 2.2, x1 = 0.4, x2 = 1.9, x3 = 0.7, x4 = 1.2;
    auto e = equations(4, Response::LowPass, EqualC, a, {1, 2, 3, 4});
    e.sectionRatio[1] = rho;
    const Unknowns r = e.residuals(unknowns({x1, x2, x3, x4}));
    const double a1 = (2 - a) * x2 + x1, q1 = x1 * x2;
    const double a2 = rho * ((2 - a) * x4 + x3), q2 = rho * rho * x3 * x4;
    EXPECT_NEAR(r[1], a1 + a2 - 1, 1e-13);
    EXPECT_NEAR(r[2], q1 + q2 + a1 * a2 - 2, 1e-13);
    EXPECT_NEAR(r[3], a1 * q2 + a2 * q1 - 3, 1e-13);
    EXPECT_NEAR(r[4], q1 * q2 - 4, 1e-13);
}

TEST(Residuals, HighPassUsesTheEquationsOfTheOtherEqualKind) {
    const Unknowns x = unknowns({0.5, 1.5, 2.5, 3.5, 4.5, 5.5});
    for (const EqualParts equal : {EqualC, EqualR}) {
        const EqualParts other = equal == EqualC ? EqualR : EqualC;
        for (int n = 2; n <= 6; ++n) {
            const auto high = equations(n, Response::HighPass, equal, 1.7, {1, 2, 3, 4, 5, 6});
            const auto low = equations(n, Response::LowPass, other, 1.7, {1, 2, 3, 4, 5, 6});
            EXPECT_EQ(high.residuals(x), low.residuals(x)) << n;
        }
    }
}

// Only the time constants of later sections enter: doubling a section's
// common value halves its unknowns in a low-pass and doubles them in a
// high-pass.
TEST(Residuals, OnlyTheTimeConstantsOfLaterSectionsMatter) {
    for (const auto& [response, scale] : {std::pair{Response::LowPass, 0.5}, std::pair{Response::HighPass, 2.0}}) {
        auto base = equations(4, response, EqualR, 1, {1, 2, 3, 4});
        base.sectionRatio[1] = 1.5;
        auto doubled = base;
        doubled.sectionRatio[1] = 3;
        const Unknowns r = base.residuals(unknowns({0.4, 1.9, 0.7, 1.2}));
        const Unknowns d = doubled.residuals(unknowns({0.4, 1.9, 0.7 * scale, 1.2 * scale}));
        for (int i = 1; i <= 4; ++i) EXPECT_NEAR(d[i], r[i], 1e-13) << i;
    }
}

}  // namespace
}  // namespace varnel::filter
