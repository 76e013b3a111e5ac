// The example of the README's section on the filter library, line for line,
// so that it keeps compiling and keeps giving the design it promises.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "filter/design.h"

namespace {

using namespace varnel::filter;

Design readmeExample() {
    Requirements scheme;                    // passive Chebyshev low-pass unless told otherwise
    scheme.passAttenuationDb = -1;          // at most 1 dB loss up to 1 kHz
    scheme.stopAttenuationDb = -40;         // at least 40 dB from 2 kHz on
    scheme.edgeHz = {1e3, 2e3};
    DesignOptions options;
    options.passive = {50, LadderForm::T};  // 50 ohm source, T ladder
    return design(scheme, options);         // estimate, prototype, ladder
}

// Order 5 with the tabulated g1 = 2.1349: L1 = g1 Rin / (2 pi fc).
TEST(ReadmeExample, DesignsTheFifthOrderLadderItDescribes) {
    const Design result = readmeExample();
    EXPECT_EQ(result.order, 5);
    const Ladder& ladder = std::get<Ladder>(result.result);
    ASSERT_EQ(ladder.elements.size(), 5u);
    EXPECT_EQ(ladder.elements[0].kind, LadderElementKind::Inductor);
    EXPECT_NEAR(ladder.elements[0].inductanceHenry, 2.1349 * 50 / (2 * std::numbers::pi * 1e3), 1e-6);
    EXPECT_DOUBLE_EQ(ladder.loadOhm, 50);
}

// The elliptic example: order 7 and its three notches.
TEST(ReadmeExample, EllipticLowPassHasOrderSevenAndItsNotches) {
    Requirements steep;
    steep.approximation = Approximation::Elliptic;
    steep.passAttenuationDb = -0.5;
    steep.stopAttenuationDb = -60;
    steep.edgeHz = {1e3, 1.3e3};
    const Design elliptic = design(steep);
    EXPECT_EQ(elliptic.order, 7);
    Requirements chebyshev = steep;
    chebyshev.approximation = Approximation::Chebyshev;
    EXPECT_EQ(estimateOrder(chebyshev).order, 12);
    const auto zeros = transmissionZerosHz(elliptic.function, steep.response, elliptic.estimate);
    ASSERT_EQ(zeros.size(), 3u);
    EXPECT_NEAR(zeros[0], 1237.28, 0.01);
    EXPECT_NEAR(zeros[1], 1423.13, 0.01);
    EXPECT_NEAR(zeros[2], 2291.66, 0.01);
}

}  // namespace
