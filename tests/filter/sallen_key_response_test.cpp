// Checks designed Sallen-Key chains against their tolerance scheme through
// the response of the parts (filter::response: the node equations of every
// section with ideal amplifiers of gain A, tested on its own against the
// closed forms and ngspice), independent of the section equations that
// produced the parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/design.h"
#include "varnel/filter/classic/section_targets.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;
using Complex = std::complex<double>;

// Loss in dB relative to the pass-band gain A^m.
double lossDb(const SallenKeyChain& chain, double frequencyHz) {
    // transfer takes the frequency in hertz, and negating 20 log10 of its magnitude gives a
    // positive loss: a magnitude of one half gives 6.02 dB.
    return -20 * std::log10(std::abs(transfer(chain, frequencyHz)));
}

TEST(ChainWithUnequalSectionValues, RealisesTheTargetPolynomialInBothResponseTypes) {
    for (const Response response : {Response::HighPass, Response::LowPass}) {
        for (const EqualParts equal : {EqualParts::Capacitors, EqualParts::Resistors}) {
            const double v = equal == EqualParts::Capacitors ? 1e-8 : 1e4;
            // Uses gain 1 for high-pass with equal capacitors and for low-pass with equal
            // resistors, and gain 2 for the other two pairings; low-pass with equal capacitors,
            // for example, runs at 2.
            const double gain = (response == Response::HighPass) == (equal == EqualParts::Capacitors) ? 1 : 2;
            const Requirements requirements = scheme(A, C, response, -1, -40, {1e3, 2e3});
            OrderEstimate estimate;
            // The 4th-order 1 dB Chebyshev target is scaled to the 2 kHz low-pass edge, and the
            // frequency ratios below are taken against it.
            estimate.lowPassEdgeHz = 2e3;
            // Section 2 gets 2.2 times the common value, so the chain has sections whose values
            // differ.
            const ActiveOutcome outcome = designActiveChain(requirements, estimate, 4, {equal, {v, 2.2 * v, v}, gain});
            ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(outcome));
            const SallenKeyChain& chain = std::get<SallenKeyChain>(outcome);
            const Coefficients target = targetPolynomial(poleFactors(Approximation::Chebyshev, 4, -1), 4);
            for (const double f : logSpacedHz(100, 40000, 25)) {
                const double ratio = f / 2e3;
                // Low-pass evaluates the target at p = j f / 2 kHz. High-pass substitutes 1 / p,
                // giving p = -j 2 kHz / f, so 1 kHz maps to -2j.
                const Complex p = response == Response::HighPass ? Complex(0, -1 / ratio) : Complex(0, ratio);
                Complex denominator = 0;
                // Horner's rule, with target[i] the coefficient of p^i, working from the fourth
                // power down.
                for (int i = 4; i >= 0; --i) denominator = denominator * p + target[i];
                const double expected = 1 / std::abs(denominator);
                // The chain's magnitude must match 1 / |D(p)| to seven relative digits at 25
                // log-spaced points from 100 Hz to 40 kHz.
                EXPECT_NEAR(std::abs(transfer(chain, f)), expected, 1e-7 * expected) << f << " Hz";
            }
        }
    }
}

// One design to check. passDb and stopDb are positive losses, f1 < f2 are the lower and upper
// edges, ratio2 and ratio3 scale the common value for sections 2 and 3, and order is what design
// must choose.
struct ActiveCase {
    const char* name;
    Approximation approximation;
    Response response;
    EqualParts equal;
    double gain;
    double passDb, stopDb;
    double f1, f2;
    double common;  // farad or ohm
    double ratio2, ratio3;
    int order;  // as the estimator chooses it
};

// Prints a parameter by its name in failure messages.
void PrintTo(const ActiveCase& c, std::ostream* out) { *out << c.name; }

class ChainMeetsScheme : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ChainMeetsScheme, PassBandLossWithinAndStopBandEdgeBeyondTheScheme) {
    const ActiveCase& c = GetParam();
    DesignOptions options;
    options.active = {c.equal, {c.common, c.ratio2 * c.common, c.ratio3 * c.common}, c.gain};
    // The losses are negated into entered attenuations, and design picks the order, which must
    // equal the tabulated one.
    const Design result = design(scheme(A, c.approximation, c.response, -c.passDb, -c.stopDb, {c.f1, c.f2}), options);
    ASSERT_EQ(result.order, c.order);
    ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(result.result));
    const SallenKeyChain& chain = std::get<SallenKeyChain>(result.result);
    const bool lowPass = c.response == Response::LowPass;
    // The pass edge is the lower edge for low-pass and the upper edge for high-pass; the other
    // edge is the stop edge.
    const double passEdge = lowPass ? c.f1 : c.f2;
    const double stopEdge = lowPass ? c.f2 : c.f1;

    // Takes 800 points over three decades of pass band, ending or starting at the pass edge.
    const std::vector<double> band =
        lowPass ? logSpacedHz(passEdge * 1e-3, passEdge, 800) : logSpacedHz(passEdge, passEdge * 1e3, 800);
    const std::vector<ResponsePoint> pass = response(chain, band);
    const auto [least, most] = std::minmax_element(pass.begin(), pass.end(), [](const auto& a, const auto& b) {
        return a.attenuationDb < b.attenuationDb;
    });
    // The ripple, meaning the spread between the greatest and least pass-band loss, may not exceed
    // the pass loss by more than 1e-6 dB.
    EXPECT_LE(most->attenuationDb - least->attenuationDb, c.passDb + 1e-6);
    // Stop-band loss is measured from the least pass-band loss, so a pass-band gain other than
    // unity does not count towards it.
    EXPECT_GE(lossDb(chain, stopEdge) - least->attenuationDb, c.stopDb);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ChainMeetsScheme,
    ::testing::Values(
        ActiveCase{"ButterworthLowPassEqualC", B, LP, EqualC, 2, 3, 20, 100, 500, 1e-8, 1, 1, 2},
        ActiveCase{"ChebyshevLowPassEqualR", C, LP, EqualR, 1, 1, 20, 1e3, 3e3, 22000, 1, 1, 3},
        ActiveCase{"ChebyshevLowPassEqualC", C, LP, EqualC, 2, 1, 40, 1e3, 2.5e3, 1e-8, 2.2, 1, 4},
        ActiveCase{"ButterworthLowPassEqualR", B, LP, EqualR, 1, 1, 30, 10, 40, 1e4, 1, 1, 3},
        ActiveCase{"ChebyshevLowPassEqualR", C, LP, EqualR, 1, 1, 40, 1e3, 2e3, 22000, 2.2, 1, 5},
        ActiveCase{"ButterworthLowPassEqualC", B, LP, EqualC, 2, 1, 40, 1e3, 3e3, 1e-8, 2.2, 1, 5},
        ActiveCase{"ButterworthLowPassEqualR", B, LP, EqualR, 1, 2, 50, 1e3, 3e3, 1e4, 0.47, 2.2, 6},
        ActiveCase{"ChebyshevLowPassEqualR", C, LP, EqualR, 1, 1, 15, 1e3, 3e3, 1e4, 1, 1, 2},
        ActiveCase{"ButterworthLowPassEqualR", B, LP, EqualR, 1, 1, 30, 1e3, 3e3, 1e4, 0.47, 1, 4},
        ActiveCase{"ButterworthLowPassEqualC", B, LP, EqualC, 2, 1, 50, 1e3, 3e3, 4.7e-9, 2.2, 0.47, 6},
        ActiveCase{"ChebyshevLowPassEqualC", C, LP, EqualC, 2.5, 0.5, 55, 1e3, 2.2e3, 1e-8, 2.2, 0.47, 6},
        ActiveCase{"ButterworthLowPassEqualR4dB", B, LP, EqualR, 1, 4, 30, 1e3, 3e3, 1e4, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualC6dB", B, HP, EqualC, 1, 6, 30, 1e3, 3e3, 4.7e-9, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualC", B, HP, EqualC, 1, 3, 15, 100, 300, 1e-7, 1, 1, 2},
        ActiveCase{"ChebyshevHighPassEqualR", C, HP, EqualR, 2, 1, 15, 1e3, 3e3, 1e4, 1, 1, 2},
        ActiveCase{"ChebyshevHighPassEqualR", C, HP, EqualR, 2, 1, 40, 1e3, 2.5e3, 1e4, 2.2, 1, 4},
        ActiveCase{"ChebyshevHighPassEqualC", C, HP, EqualC, 1, 1, 60, 1e3, 2.2e3, 1e-8, 0.47, 2.2, 6},
        ActiveCase{"ChebyshevHighPassEqualC", C, HP, EqualC, 1, 0.5, 25, 1e3, 3e3, 4.7e-9, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualR", B, HP, EqualR, 2, 2, 30, 100, 400, 1e4, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualC", B, HP, EqualC, 1, 3, 25, 100, 250, 1e-7, 2.2, 1, 4},
        ActiveCase{"ChebyshevHighPassEqualR", C, HP, EqualR, 2, 0.5, 35, 1e3, 2e3, 1e4, 0.47, 1, 5},
        ActiveCase{"ChebyshevHighPassEqualC", C, HP, EqualC, 1, 1, 50, 1e3, 2.5e3, 4.7e-9, 0.47, 1, 5},
        ActiveCase{"ButterworthHighPassEqualR", B, HP, EqualR, 2, 0.5, 40, 1e3, 3e3, 1e4, 2.2, 0.47, 6},
        ActiveCase{"ChebyshevHighPassEqualR", C, HP, EqualR, 2, 0.5, 55, 1e3, 2.2e3, 1e4, 2.2, 0.47, 6}),
    [](const auto& info) {
        // Several cases share a name, so the order and the parameter index keep test names
        // distinct, as in ChebyshevLowPassEqualR_order3_1.
        return std::string(info.param.name) + "_order" + std::to_string(info.param.order) + "_" +
               std::to_string(info.index);
    });

// The chain of every order meets the entered pass-band loss exactly at the
// pass-band edge; at the estimated order its stop band meets its entry.
struct ButterworthEdgeCase {
    // passDb is entered as a negative attenuation, such as -0.5.
    const char* name;
    Response response;
    double passDb;
};

void PrintTo(const ButterworthEdgeCase& c, std::ostream* out) { *out << c.name; }

class ButterworthPassBandEdge : public ::testing::TestWithParam<ButterworthEdgeCase> {};

TEST_P(ButterworthPassBandEdge, LosesTheEnteredAttenuationThereAtEveryOrder) {
    const ButterworthEdgeCase& c = GetParam();
    const bool lowPass = c.response == LP;
    // The pass edge is 1 kHz in both responses, with the stop edge a factor of 3 beyond it: 3 kHz
    // for low-pass and 333.3 Hz for high-pass.
    const Requirements requirements = scheme(A, B, c.response, c.passDb, -40,
                                             {lowPass ? 1e3 : 1e3 / 3, lowPass ? 3e3 : 1e3});
    // Equal resistors in the low-pass and equal capacitors in the high-pass
    // solve at A = 1 for every order.
    const double common = lowPass ? 1e4 : 4.7e-9;
    DesignOptions options;
    options.active = {lowPass ? EqualR : EqualC, {common, common, common}, 1};
    // Each order from kLowestActiveOrder to kHighestActiveOrder is forced in turn, and each must
    // lose -passDb at 1 kHz to within 1e-3 dB.
    for (int n = kLowestActiveOrder; n <= kHighestActiveOrder; ++n) {
        options.order = n;
        const Design result = design(requirements, options);
        ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(result.result)) << "order " << n;
        EXPECT_NEAR(lossDb(std::get<SallenKeyChain>(result.result), 1e3), -c.passDb, 1e-3) << "order " << n;
    }
    // Order 0 lets design choose the order, reported as estimated.order; at that order the stop
    // edge must lose at least 40 dB.
    options.order = 0;
    const Design estimated = design(requirements, options);
    ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(estimated.result));
    const double stopEdge = lowPass ? 3e3 : 1e3 / 3;
    EXPECT_GE(lossDb(std::get<SallenKeyChain>(estimated.result), stopEdge), 40) << "order " << estimated.order;
}

INSTANTIATE_TEST_SUITE_P(
    Losses, ButterworthPassBandEdge,
    ::testing::Values(ButterworthEdgeCase{"LowPassHalfDecibel", LP, -0.5}, ButterworthEdgeCase{"LowPassOneDecibel", LP, -1},
                      ButterworthEdgeCase{"LowPassHalfPower", LP, -3.0103}, ButterworthEdgeCase{"LowPassSixDecibels", LP, -6},
                      ButterworthEdgeCase{"HighPassHalfDecibel", HP, -0.5}, ButterworthEdgeCase{"HighPassOneDecibel", HP, -1},
                      ButterworthEdgeCase{"HighPassHalfPower", HP, -3.0103},
                      ButterworthEdgeCase{"HighPassSixDecibels", HP, -6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel::filter
