// Darlington synthesis: the all-pole expansion against the closed-form
// Butterworth and Chebyshev ladders, and every family's ladder against its
// own function through the response analysis (a separate computation from
// the element values alone).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"

namespace varnel::filter {
namespace {

// Anything other than an inductor is read as a capacitor, which fits the all-pole low-pass ladders
// this test builds.
double valueOf(const LadderElement& element) {
    return element.kind == LadderElementKind::Inductor ? element.inductanceHenry : element.capacitanceFarad;
}

// The closed-form g values (Butterworth adapted from 3 dB to the entered
// loss by eps^(1/n), as the ladder stage does) and the load term.
TEST(LadderSynthesis, ReproducesTheClosedFormButterworthAndChebyshevLadders) {
    for (const Approximation approximation : {Approximation::Butterworth, Approximation::Chebyshev}) {
        for (const double passDb : {0.01, 0.5, 1.0, 3.0}) {
            // This covers two families, four ripples, every order and both forms, one ladder each.
            for (int order = 1; order <= kHighestFunctionOrder; ++order) {
                for (const LadderForm form : {LadderForm::T, LadderForm::Pi}) {
                    SCOPED_TRACE(std::string(approximation == Approximation::Chebyshev ? "Chebyshev" : "Butterworth") +
                                 " order " + std::to_string(order) + ", " + std::to_string(passDb) + " dB, " +
                                 (form == LadderForm::T ? "T" : "Pi"));
                    // computePrototype takes the loss as negative dB, unlike the NormalisedScheme
                    // below.
                    const Prototype prototype = computePrototype(approximation, order, -passDb);
                    // Butterworth g values are for 3 dB, so they are scaled by ε^(1/n). At 1 dB
                    // and order 5, ε = √(10^0.1 − 1) ≈ 0.5088 and the scale is ≈ 0.8736. Chebyshev
                    // tables already hold the ripple.
                    const double scale = approximation == Approximation::Butterworth
                                             ? std::pow(std::sqrt(std::pow(10.0, passDb / 10) - 1), 1.0 / order)
                                             : 1.0;
                    const Ladder ladder = synthesizeLadder(approximate(approximation, order, {passDb, 60, 2}), form);
                    // An all-pole ladder has exactly one element per order.
                    ASSERT_EQ(ladder.elements.size(), static_cast<std::size_t>(order));
                    for (int i = 1; i <= order; ++i) {
                        const LadderElement& element = ladder.elements[i - 1];
                        const bool seriesFirst = form == LadderForm::T;
                        // T starts with a series arm, so odd positions are series in T and shunt
                        // in Pi.
                        EXPECT_EQ(element.arm, (i % 2 == 1) == seriesFirst ? Arm::Series : Arm::Shunt);
                        EXPECT_NEAR(valueOf(element), prototype.g[i] * scale, 1e-9 * prototype.g[i] * scale) << i;
                    }
                    // g[n+1]: a resistance behind a shunt capacitor, a
                    // conductance behind a series inductor.
                    const double term = prototype.g[order + 1];
                    const bool lastShunt = ladder.elements.back().arm == Arm::Shunt;
                    const double expectedLoad = approximation == Approximation::Butterworth ? 1.0
                                                : lastShunt                                 ? term
                                                                                            : 1 / term;
                    EXPECT_NEAR(ladder.loadOhm, expectedLoad, 1e-9 * expectedLoad);
                }
            }
        }
    }
}

// The ladder's transducer loss equals the function's loss wherever it is
// below 150 dB, on both sides of the edges and through the notches.
TEST(LadderSynthesis, EveryFamilyRealisesItsFunctionWithPositiveElements) {
    // Each scheme gives pass loss, stop loss and stop edge; the edges 1.3 and 1.5 give functions
    // with finite zeros.
    const NormalisedScheme schemes[] = {{0.5, 60, 1.3}, {0.1, 80, 1.5}};
    const Approximation families[] = {Approximation::Butterworth, Approximation::Chebyshev,
                                      Approximation::InverseChebyshev, Approximation::Elliptic,
                                      Approximation::Bessel, Approximation::Legendre};
    std::vector<double> frequenciesHz;
    for (double w = 0.05; w < 20; w *= 1.05) frequenciesHz.push_back(w / (2 * std::numbers::pi));
    for (const NormalisedScheme& scheme : schemes) {
        for (const Approximation approximation : families) {
            for (int order = 1; order <= kHighestFunctionOrder; ++order) {
                // Far beyond the order its scheme needs an inverse
                // Chebyshev function may have no positive ladder: refused.
                const bool mayBeRefused = approximation == Approximation::InverseChebyshev && order >= 11;
                for (const LadderForm form : {LadderForm::T, LadderForm::Pi}) {
                    SCOPED_TRACE("family " + std::to_string(static_cast<int>(approximation)) + " order " +
                                 std::to_string(order) + (form == LadderForm::T ? " T" : " Pi") + " " +
                                 std::to_string(scheme.passLossDb) + " dB");
                    const LowPassFunction function = approximate(approximation, order, scheme);
                    Ladder ladder;
                    try {
                        ladder = synthesizeLadder(function, form);
                    } catch (const SynthesisError&) {
                        if (mayBeRefused) continue;
                        // Any other refusal is rethrown and fails the test.
                        throw;
                    }
                    EXPECT_TRUE(isRealisable(ladder));
                    const std::vector<ResponsePoint> points = response(ladder, frequenciesHz);
                    for (const ResponsePoint& point : points) {
                        const double expected = lossDbAt(function, 2 * std::numbers::pi * point.frequencyHz);
                        if (expected < 150) {
                            EXPECT_NEAR(point.attenuationDb, expected, 1e-9) << point.frequencyHz;
                        }
                    }
                    for (const double zero : function.zeroRadPerS) {
                        // The sample sits a relative 1e-9 above the zero and must exceed the stop
                        // loss by 40 dB.
                        const double nearZeroHz = zero * (1 + 1e-9) / (2 * std::numbers::pi);
                        EXPECT_GT(response(ladder, std::vector<double>{nearZeroHz})[0].attenuationDb, scheme.stopLossDb + 40);
                    }
                }
            }
        }
    }
}

TEST(LadderSynthesis, RefusesAnInverseChebyshevFunctionWithoutPositiveLadder) {
    // Order 13 with this scheme is inside the range the test above allows to be refused, and here
    // refusal is required.
    const LowPassFunction function = approximate(Approximation::InverseChebyshev, 13, {1, 40, 2});
    EXPECT_THROW(synthesizeLadder(function, LadderForm::T), SynthesisError);
}

}  // namespace
}  // namespace varnel::filter
