/*
 * Compares the hyperbolic sine, cosine and inverse-sine helpers with <cmath> over a wide range,
 * checks that the inverse undoes the sine, and checks sumOfSquares on two small cases.
 */
#include "designer/approximation/hyperbolic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

TEST(HyperbolicHelpers, AgreeWithTheLibraryFunctionsOverAWideRange) {
    for (const Real x : {-20.0, -3.0, -0.5, 0.0, 1e-3, 0.7, 2.0, 15.0}) {
        SCOPED_TRACE(x);
        // The tolerance scales with cosh(x), so it stays relative at x = ±20, where the values are
        // near 2.4e8.
        EXPECT_NEAR(hyperbolicSine(x), std::sinh(x), 1e-12 * std::cosh(x));
        EXPECT_NEAR(hyperbolicCosine(x), std::cosh(x), 1e-12 * std::cosh(x));
        EXPECT_NEAR(inverseHyperbolicSine(x), std::asinh(x), 1e-12 * (1 + std::fabs(x)));
    }
}

TEST(HyperbolicHelpers, InverseUndoesTheSine) {
    for (const Real x : {0.1, 0.5, 1.0, 3.0}) {
        EXPECT_NEAR(hyperbolicSine(inverseHyperbolicSine(x)), x, 1e-12);
    }
}

TEST(HyperbolicHelpers, SumOfSquaresAddsBothSquares) {
    EXPECT_DOUBLE_EQ(sumOfSquares(3, -4), 25);
    EXPECT_DOUBLE_EQ(sumOfSquares(0, 0.5), 0.25);
}

}  // namespace
}  // namespace varnel
