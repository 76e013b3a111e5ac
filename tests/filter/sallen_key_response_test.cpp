// Checks designed Sallen-Key chains against their tolerance scheme through
// the frequency response of the parts: nodal analysis of every section with
// an ideal amplifier of gain A, independent of the section equations that
// produced the parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "filter/design.h"
#include "filter/section_targets.h"

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;

// Admittances of position i at s: the series part (R in a low-pass, C in a
// high-pass) and the part to ground or to the output.
struct Admittances {
    Complex series;
    Complex other;
};

Admittances admittancesAt(const SallenKeyChain& chain, int index, Complex s) {
    const ChainPosition& position = chain.positions[index - 1];
    const Part& resistor = position.solved.kind == PartKind::Resistor ? position.solved : position.common;
    const Part& capacitor = position.solved.kind == PartKind::Capacitor ? position.solved : position.common;
    const Complex conductance = 1.0 / resistor.value;
    const Complex susceptance = s * capacitor.value;
    if (chain.response == Response::HighPass) return {susceptance, conductance};
    return {conductance, susceptance};
}

// Solves the small complex system by Gaussian elimination with pivoting.
template <std::size_t N>
std::array<Complex, N> solve(std::array<std::array<Complex, N + 1>, N> m) {
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < N; ++i)
            if (std::abs(m[i][k]) > std::abs(m[pivot][k])) pivot = i;
        std::swap(m[k], m[pivot]);
        for (std::size_t i = k + 1; i < N; ++i) {
            const Complex f = m[i][k] / m[k][k];
            for (std::size_t j = k; j <= N; ++j) m[i][j] -= f * m[k][j];
        }
    }
    std::array<Complex, N> v{};
    for (std::size_t i = N; i-- > 0;) {
        Complex sum = m[i][N];
        for (std::size_t j = i + 1; j < N; ++j) sum -= m[i][j] * v[j];
        v[i] = sum / m[i][i];
    }
    return v;
}

// Voltage gain of a section for an input of 1 V: node 0 behind the
// first-order input part (third order only), node 1 behind the first series
// part with the feedback part to the output, node 2 at the amplifier input;
// the output is A times node 2.
Complex sectionGain(const SallenKeyChain& chain, const SallenKeySection& section, Complex s) {
    const double gain = chain.gain;
    const int a = section.firstPosition;
    const Admittances ya = admittancesAt(chain, a, s);
    const Admittances yb = admittancesAt(chain, a + 1, s);
    if (section.order == 2) {
        const std::array<Complex, 2> v = solve<2>({{
            {yb.series + yb.other + ya.series, -gain * yb.other - ya.series, yb.series},
            {-ya.series, ya.series + ya.other, 0.0},
        }});
        return gain * v[1];
    }
    const Admittances yd = admittancesAt(chain, a + 2, s);
    const std::array<Complex, 3> v = solve<3>({{
        {yd.series + yd.other + yb.series, -yb.series, 0.0, yd.series},
        {-yb.series, yb.series + yb.other + ya.series, -gain * yb.other - ya.series, 0.0},
        {0.0, -ya.series, ya.series + ya.other, 0.0},
    }});
    return gain * v[2];
}

// Loss in dB relative to the pass-band gain A^m.
double lossDb(const SallenKeyChain& chain, double frequencyHz) {
    const Complex s(0, 2 * std::numbers::pi * frequencyHz);
    Complex total = 1;
    for (const SallenKeySection& section : chain.sections) total *= sectionGain(chain, section, s) / chain.gain;
    return -20 * std::log10(std::abs(total));
}

std::vector<double> logSpaced(double from, double to, int points) {
    std::vector<double> values;
    for (int i = 0; i < points; ++i) values.push_back(from * std::pow(to / from, static_cast<double>(i) / (points - 1)));
    return values;
}

Requirements activeScheme(Approximation approximation, Response response, double passDb, double stopDb,
                          double f1, double f2) {
    Requirements requirements;
    requirements.kind = FilterKind::Active;
    requirements.approximation = approximation;
    requirements.response = response;
    requirements.passAttenuationDb = passDb;
    requirements.stopAttenuationDb = stopDb;
    requirements.edgeHz = {f1, f2};
    return requirements;
}

TEST(ChainWithUnequalSectionValues, RealisesTheTargetPolynomialInBothResponseTypes) {
    for (const Response response : {Response::HighPass, Response::LowPass}) {
        for (const EqualParts equal : {EqualParts::Capacitors, EqualParts::Resistors}) {
            const double v = equal == EqualParts::Capacitors ? 1e-8 : 1e4;
            const double gain = (response == Response::HighPass) == (equal == EqualParts::Capacitors) ? 1 : 2;
            const Requirements requirements = activeScheme(Approximation::Chebyshev, response, -1, -40, 1e3, 2e3);
            OrderEstimate estimate;
            estimate.lowPassEdgeHz = 2e3;
            const ActiveOutcome outcome = designActiveChain(requirements, estimate, 4, {equal, {v, 2.2 * v, v}, gain});
            ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(outcome));
            const SallenKeyChain& chain = std::get<SallenKeyChain>(outcome);
            const Coefficients target = targetPolynomial(poleFactors(Approximation::Chebyshev, 4, -1), 4);
            for (const double f : logSpaced(100, 40000, 25)) {
                const double ratio = f / 2e3;
                const Complex p = response == Response::HighPass ? Complex(0, -1 / ratio) : Complex(0, ratio);
                Complex denominator = 0;
                for (int i = 4; i >= 0; --i) denominator = denominator * p + target[i];
                const double expected = 1 / std::abs(denominator);
                EXPECT_NEAR(std::pow(10.0, -lossDb(chain, f) / 20), expected, 1e-7 * expected) << f << " Hz";
            }
        }
    }
}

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

void PrintTo(const ActiveCase& c, std::ostream* out) { *out << c.name; }

class ChainMeetsScheme : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ChainMeetsScheme, PassBandLossWithinAndStopBandEdgeBeyondTheScheme) {
    const ActiveCase& c = GetParam();
    DesignOptions options;
    options.active = {c.equal, {c.common, c.ratio2 * c.common, c.ratio3 * c.common}, c.gain};
    const Design result = design(activeScheme(c.approximation, c.response, -c.passDb, -c.stopDb, c.f1, c.f2), options);
    ASSERT_EQ(result.order, c.order);
    ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(result.result));
    const SallenKeyChain& chain = std::get<SallenKeyChain>(result.result);
    const bool lowPass = c.response == Response::LowPass;
    const double passEdge = lowPass ? c.f1 : c.f2;
    const double stopEdge = lowPass ? c.f2 : c.f1;

    const std::vector<double> band =
        lowPass ? logSpaced(passEdge * 1e-3, passEdge, 800) : logSpaced(passEdge, passEdge * 1e3, 800);
    std::vector<double> loss;
    for (const double f : band) loss.push_back(lossDb(chain, f));
    const double leastLoss = *std::min_element(loss.begin(), loss.end());
    const double worstPassLoss = *std::max_element(loss.begin(), loss.end()) - leastLoss;
    EXPECT_LE(worstPassLoss, c.passDb + 1e-6);
    EXPECT_GE(lossDb(chain, stopEdge) - leastLoss, c.stopDb);
}

constexpr auto B = Approximation::Butterworth;
constexpr auto C = Approximation::Chebyshev;
constexpr auto LP = Response::LowPass;
constexpr auto HP = Response::HighPass;
constexpr auto EqualC = EqualParts::Capacitors;
constexpr auto EqualR = EqualParts::Resistors;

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
        return std::string(info.param.name) + "_order" + std::to_string(info.param.order) + "_" +
               std::to_string(info.index);
    });

// The chain of every order meets the entered pass-band loss exactly at the
// pass-band edge; at the estimated order its stop band meets its entry.
struct ButterworthEdgeCase {
    const char* name;
    Response response;
    double passDb;
};

void PrintTo(const ButterworthEdgeCase& c, std::ostream* out) { *out << c.name; }

class ButterworthPassBandEdge : public ::testing::TestWithParam<ButterworthEdgeCase> {};

TEST_P(ButterworthPassBandEdge, LosesTheEnteredAttenuationThereAtEveryOrder) {
    const ButterworthEdgeCase& c = GetParam();
    const bool lowPass = c.response == LP;
    const Requirements requirements = activeScheme(B, c.response, c.passDb, -40, lowPass ? 1e3 : 1e3 / 3,
                                                   lowPass ? 3e3 : 1e3);
    // Equal resistors in the low-pass and equal capacitors in the high-pass
    // solve at A = 1 for every order.
    const double common = lowPass ? 1e4 : 4.7e-9;
    DesignOptions options;
    options.active = {lowPass ? EqualR : EqualC, {common, common, common}, 1};
    for (int n = kLowestActiveOrder; n <= kHighestActiveOrder; ++n) {
        options.order = n;
        const Design result = design(requirements, options);
        ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(result.result)) << "order " << n;
        EXPECT_NEAR(lossDb(std::get<SallenKeyChain>(result.result), 1e3), -c.passDb, 1e-3) << "order " << n;
    }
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
