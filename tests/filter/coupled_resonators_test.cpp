// Coupled-resonator band-pass filters: the coupling coefficients and external
// Q against the textbook values, and corrected designs of several families,
// orders and bandwidths meeting their scheme on the dense check with every
// resonator at the chosen inductance.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/coupled_resonators.h"
#include "varnel/filter/design.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

// Edges lo < hi about 10 MHz (lo hi = f0^2) with hi - lo = width.
std::array<double, 2> geometricPair(double width) {
    const double centre = 10e6;
    // hi is the positive root of hi^2 - width hi - f0^2 = 0, so hi - f0^2 / hi = width; for a
    // width of 1e5, hi is about 10.0501 MHz and lo is about 9.9501 MHz.
    const double hi = width / 2 + std::sqrt(width * width / 4 + centre * centre);
    // Taking lo as centre^2 / hi makes lo hi exactly f0^2.
    return {centre * centre / hi, hi};
}

// k(i,i+1) = w / sqrt(g(i) g(i+1)), Qe = g0 g1 / w, with g from the tables
// of Matthaei, Young and Jones (Butterworth: g(k) = 2 sin((2k - 1) pi / 2n)).
TEST(CouplingCoefficients, AgreeWithTheTextbookValuesOfTabulatedPrototypes) {
    struct Case {
        const char* name;
        Approximation approximation;
        int order;
        double passDb;
        // Includes g0 and g(n+1), so g[i] lines up with prototype element i.
        std::vector<double> tabulatedG;  // g0 .. g(n+1)
    };
    const std::vector<Case> cases{
        {"Butterworth n=4 (3 dB)", B, 4, -3, {1, 0.7654, 1.8478, 1.8478, 0.7654, 1}},
        {"Chebyshev n=5 0.1 dB", C, 5, -0.1, {1, 1.1468, 1.3712, 1.9750, 1.3712, 1.1468, 1}},
    };
    const double fractionalBandwidth = 0.01;
    for (const Case& c : cases) {
        const Prototype prototype = computePrototype(c.approximation, c.order, c.passDb);
        // The program's own prototype is fed in, while the expected values come from the tabulated
        // g, so the check also covers the prototype.
        const CouplingCoefficients coefficients = couplingCoefficients(prototype.g, fractionalBandwidth);
        const auto& g = c.tabulatedG;
        // An order-n filter has n - 1 couplings between neighbouring resonators.
        ASSERT_EQ(coefficients.k.size(), static_cast<std::size_t>(c.order - 1)) << c.name;
        // Example: Butterworth n = 4 gives k12 = 0.01 / sqrt(0.7654 * 1.8478) = 0.01 / 1.1892,
        // about 0.008408.
        for (int i = 1; i < c.order; ++i)
            EXPECT_NEAR(coefficients.k[static_cast<std::size_t>(i - 1)],
                        fractionalBandwidth / std::sqrt(g[static_cast<std::size_t>(i)] * g[static_cast<std::size_t>(i + 1)]),
                        1e-4 * fractionalBandwidth)
                << c.name << " k" << i << i + 1;
        // Because g0 = 1, the input Q is g1 / w, for example 0.7654 / 0.01 = 76.54; the output Q
        // uses g(n) / w, which holds here because both tables end in a load of 1.
        EXPECT_NEAR(coefficients.inputQ, g[1] / fractionalBandwidth, 1e-4 / fractionalBandwidth) << c.name;
        EXPECT_NEAR(coefficients.outputQ, g[static_cast<std::size_t>(c.order)] / fractionalBandwidth,
                    1e-4 / fractionalBandwidth)
            << c.name;
    }
}

struct CoupledCase {
    const char* name;
    Approximation approximation;
    double passDb;
    int order;
    double fractionalBandwidth;
    Coupling coupling;
    double resonatorHenry;  // 0: the program's choice
};

// Stop edges at three times the pass bandwidth, 15 dB: every order here
// meets that with the ideal ladder.
Requirements schemeOf(const CoupledCase& c) {
    // Pass and stop pairs are both geometric about 10 MHz, so the symmetry step moves no edge; at
    // 1 %, the pass width is 100 kHz and the stop width is 300 kHz.
    const auto pass = geometricPair(c.fractionalBandwidth * 10e6);
    const auto stop = geometricPair(3 * c.fractionalBandwidth * 10e6);
    // Edges go outer to inner in the order stop low, pass low, pass high, stop high.
    return scheme(P, c.approximation, BP, c.passDb, -15, {stop[0], pass[0], pass[1], stop[1]});
}

constexpr auto TopC = Coupling::TopCapacitor;
constexpr auto TopL = Coupling::TopInductor;
constexpr auto Legendre = Approximation::Legendre;

class CoupledDesigns : public ::testing::TestWithParam<CoupledCase> {};

TEST_P(CoupledDesigns, MeetTheSchemeOnTheDenseCheckWithEveryResonatorAtOneInductance) {
    const CoupledCase& c = GetParam();
    DesignOptions options;
    options.order = c.order;
    options.passive.coupling = c.coupling;
    options.passive.resonatorHenry = c.resonatorHenry;
    const Design result = design(schemeOf(c), options);
    ASSERT_TRUE(result.coupled.has_value());
    const Ladder& ladder = std::get<Ladder>(result.result);
    EXPECT_TRUE(result.coupled->meetsScheme);
    const SchemeCheck check = checkScheme(ladder, result.requirements);
    EXPECT_TRUE(check.passes) << "pass margin " << check.passMarginDb << " dB, stop margin " << check.stopMarginDb;
    // The ladder holds n shunt resonators and n + 1 series coupling elements, which includes those
    // at the input and output.
    EXPECT_EQ(ladder.elements.size(), static_cast<std::size_t>(2 * c.order + 1));
    EXPECT_DOUBLE_EQ(ladder.loadOhm, 50);
    int resonators = 0;
    for (const LadderElement& element : ladder.elements) {
        // Series elements are capacitors, or inductors when top-inductor coupling is chosen.
        if (element.arm == Arm::Series) {
            EXPECT_TRUE(element.kind == LadderElementKind::Capacitor ||
                        (c.coupling == TopL && element.kind == LadderElementKind::Inductor));
            continue;
        }
        ++resonators;
        EXPECT_EQ(element.kind, LadderElementKind::ParallelResonator);
        // Exact equality: correcting the design must leave every resonator inductance untouched,
        // whether it was given or chosen by the program.
        EXPECT_EQ(element.inductanceHenry, c.resonatorHenry > 0 ? c.resonatorHenry : result.coupled->resonatorHenry);
        EXPECT_GT(element.capacitanceFarad, 0);
    }
    EXPECT_EQ(resonators, c.order);
}

INSTANTIATE_TEST_SUITE_P(
    FamiliesOrdersAndBandwidths, CoupledDesigns,
    ::testing::Values(CoupledCase{"Chebyshev3_0p5pct_topC", C, -0.5, 3, 0.005, TopC, 0},
                      CoupledCase{"Chebyshev5_1pct_topC_1uH", C, -0.1, 5, 0.01, TopC, 1e-6},
                      CoupledCase{"Chebyshev7_5pct_topC", C, -0.5, 7, 0.05, TopC, 0},
                      CoupledCase{"Chebyshev4_20pct_topC", C, -0.5, 4, 0.2, TopC, 0},
                      CoupledCase{"Chebyshev6_10pct_topL", C, -0.25, 6, 0.1, TopL, 0},
                      CoupledCase{"Butterworth3_2pct_topL_470nH", B, -1, 3, 0.02, TopL, 470e-9},
                      CoupledCase{"Butterworth5_20pct_topC", B, -1, 5, 0.2, TopC, 0},
                      CoupledCase{"Butterworth7_0p5pct_topC", B, -1, 7, 0.005, TopC, 0},
                      CoupledCase{"Legendre5_5pct_topC", Legendre, -0.5, 5, 0.05, TopC, 0},
                      CoupledCase{"Legendre7_20pct_topC", Legendre, -0.5, 7, 0.2, TopC, 0}),
    [](const ::testing::TestParamInfo<CoupledCase>& info) { return std::string(info.param.name); });

TEST(CoupledDesigns, RefuseWhatCoupledResonatorsCannotMake) {
    DesignOptions options;
    options.passive.coupling = TopC;
    const auto pass = geometricPair(1e5);
    const auto stop = geometricPair(3e5);
    // Finite transmission zeros.
    EXPECT_THROW(design(scheme(P, Approximation::Elliptic, BP, -0.5, -40, {stop[0], pass[0], pass[1], stop[1]}),
                        options),
                 CouplingError);
    // A low-pass.
    EXPECT_THROW(design(scheme(P, C, LP, -0.5, -40, {1e6, 2e6, 0, 0}), options), CouplingError);
    // A resonator inductance so small that Qe w0 L is below 50 ohm.
    options.passive.resonatorHenry = 1e-12;
    // With L = 1e-12 at 10 MHz, w0 L is about 6.3e-5 ohm, so reaching 50 ohm would need an
    // external Q near 8e5, far beyond what a 1 % bandwidth gives.
    EXPECT_THROW(design(scheme(P, C, BP, -0.5, -40, {stop[0], pass[0], pass[1], stop[1]}), options), CouplingError);
}

}  // namespace
}  // namespace varnel::filter
