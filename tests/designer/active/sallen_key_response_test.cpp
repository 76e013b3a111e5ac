// Checks designed Sallen-Key chains against their tolerance scheme through
// the frequency response of the listed elements: nodal analysis of every
// section with an ideal amplifier of gain A, independent of the section
// equations that produced the elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "designer/active/active_element_values.h"
#include "designer/active/active_solution.h"
#include "designer/active/section_equations.h"
#include "designer/approximation/order_estimation.h"

namespace varnel {
namespace {

using Complex = std::complex<Real>;

// Admittances of the elements of index i at s: the series element (R in a
// low-pass, C in a high-pass) and the element to ground or to the output.
struct ElementAdmittances {
    Complex series;
    Complex other;
};

// Looks up the element pair at index through ActiveElementValues and turns it into admittances at
// s. The resistor, whichever of the solved and equal-value elements carries the letter 'R', gives
// 1/R, and the capacitor gives s·C.
ElementAdmittances AdmittancesAt(const DesignState& state, int index, Complex s) {
    const ActiveElementPair pair = ActiveElementValues(state, index);
    // Depending on the equal-value kind, the solved element may be either the resistor or the
    // capacitor, so roles are picked by letter rather than by position in the pair.
    const ActiveElement& resistor = pair.solved.letter == 'R' ? pair.solved : pair.equal;
    const ActiveElement& capacitor = pair.solved.letter == 'C' ? pair.solved : pair.equal;
    const Complex conductance = 1.0 / resistor.value;
    const Complex susceptance = s * capacitor.value;
    // A high-pass ('H') puts the capacitor in series and the resistor to ground or to the output.
    // Every other response type keeps the low-pass arrangement.
    if (state.responseType == 'H') {
        return {susceptance, conductance};
    }
    return {conductance, susceptance};
}

// Solves the small complex system by Gaussian elimination with pivoting.
template <std::size_t N>
std::array<Complex, N> Solve(std::array<std::array<Complex, N + 1>, N> m) {
    // Forward elimination on an N × (N+1) augmented matrix whose last column holds the right-hand
    // side. For each column k, the row with the largest-magnitude entry is swapped up before the
    // rows below it are reduced.
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < N; ++i) {
            if (std::abs(m[i][k]) > std::abs(m[pivot][k])) {
                pivot = i;
            }
        }
        // The whole row moves, right-hand side included, so the system stays equivalent.
        std::swap(m[k], m[pivot]);
        for (std::size_t i = k + 1; i < N; ++i) {
            const Complex f = m[i][k] / m[k][k];
            // Columns left of k are already zero in these rows, so elimination starts at k and
            // runs through column N to carry the right-hand side along.
            for (std::size_t j = k; j <= N; ++j) {
                m[i][j] -= f * m[k][j];
            }
        }
    }
    std::array<Complex, N> v{};
    // Back substitution from the last row upward. The condition i-- > 0 visits N−1 down to 0
    // without the unsigned index wrapping.
    for (std::size_t i = N; i-- > 0;) {
        Complex sum = m[i][N];
        for (std::size_t j = i + 1; j < N; ++j) {
            sum -= m[i][j] * v[j];
        }
        v[i] = sum / m[i][i];
    }
    return v;
}

// Voltage gain of the section on elements (a, a+1[, a+2]) for an input of
// 1 V: node 0 behind the first-order input part (third order only), node 1
// behind the first series element with the feedback element to the output,
// node 2 at the amplifier input; the output is A times node 2.
Complex SectionGain(const DesignState& state, int a, bool thirdOrder, Complex s) {
    // The output node equals A times the amplifier input, so A enters the coefficient of that
    // unknown wherever a branch reaches the output.
    const Real gain = state.active.amplification;
    const ElementAdmittances ya = AdmittancesAt(state, a, s);
    const ElementAdmittances yb = AdmittancesAt(state, a + 1, s);
    if (!thirdOrder) {
        // Unknowns are v[0] (node 1) and v[1] (amplifier input). Row 0 balances node 1: element
        // a+1's series admittance from the 1 V input (hence the right-hand side), its other
        // admittance to the output A·v[1], and element a's series admittance to the amplifier
        // input. Row 1 balances the amplifier input between element a's series branch and its
        // branch to ground.
        const std::array<Complex, 2> v = Solve<2>({{
            {yb.series + yb.other + ya.series, -gain * yb.other - ya.series, yb.series},
            {-ya.series, ya.series + ya.other, 0.0},
        }});
        return gain * v[1];
    }
    // For third order, element a+2 forms node 0 (series from the 1 V input, other to ground) and
    // feeds node 1 through element a+1's series admittance. The two remaining rows repeat the
    // second-order balances, shifted by one unknown.
    const ElementAdmittances yd = AdmittancesAt(state, a + 2, s);
    const std::array<Complex, 3> v = Solve<3>({{
        {yd.series + yd.other + yb.series, -yb.series, 0.0, yd.series},
        {-yb.series, yb.series + yb.other + ya.series, -gain * yb.other - ya.series, 0.0},
        {0.0, -ya.series, ya.series + ya.other, 0.0},
    }});
    return gain * v[2];
}

Real LossDb(const DesignState& state, Real frequencyHz) {
    // Evaluates on the imaginary axis, s = j·2πf, so f is in hertz.
    const Complex s(0, 2 * std::numbers::pi * frequencyHz);
    const int n = state.order;
    Complex chain = 1;
    // Sections are taken two elements at a time, except that a final group of exactly three
    // becomes one third-order section. So n = 5 gives elements 1–2 then 3–5, n = 6 gives 1–2, 3–4,
    // 5–6, and n = 3 gives a single third-order section.
    for (int first = 1; first <= n;) {
        const bool thirdOrder = n - first == 2;
        chain *= SectionGain(state, first, thirdOrder, s);
        first += thirdOrder ? 3 : 2;
    }
    // Amplifier gains above 1 make the pass-band loss negative.
    return -20 * std::log10(std::abs(chain));
}

struct ActiveCase {
    const char* name;
    Approximation approximation;
    ResponseType response;
    char equalValueKind;
    Real amplification;
    Real passDb;
    Real stopDb;
    // For low-pass, f1 is the pass-band edge and f2 the stop-band edge; high-pass swaps them. Both
    // are in unit.
    Real f1, f2;
    const char* unit;
    Real equalValue;  // farads or ohms
    // These become valueRatio[2] and valueRatio[3]; Design always gives the first section ratio 1.
    Real ratio2, ratio3;
    int order;  // as the estimator chooses it
};

// Lets GoogleTest print a case by its name instead of by its bytes.
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

DesignState Design(const ActiveCase& c) {
    DesignState state;
    state.filterKind = 'A';
    state.approximation = c.approximation;
    state.responseType = c.response;
    // The entry holds the pass-band attenuation with a negative sign, while passAttenuation keeps
    // the positive dB value.
    state.passAttenuationEntry = -c.passDb;
    state.passAttenuation = c.passDb;
    state.stopAttenuation = c.stopDb;
    state.f1 = c.f1;
    state.f2 = c.f2;
    state.frequencyUnit = c.unit;
    // The section count is derived from the estimated order, so these two steps must run in this
    // order.
    state.order = EstimateOrder(state);
    state.sectionCount = SectionCountForOrder(state.order);
    state.active.equalValueKind = c.equalValueKind;
    state.active.equalValue = c.equalValue;
    state.active.valueRatio = {0, 1, c.ratio2, c.ratio3};
    state.active.amplification = c.amplification;
    return state;
}

// Geometric spacing that includes both ends. points must be at least 2 because of the division by
// points − 1. For LogSpaced(100, 40000, 25) each step multiplies by 400^(1/24), about 1.284.
std::vector<Real> LogSpaced(Real from, Real to, int points) {
    std::vector<Real> values;
    for (int i = 0; i < points; ++i) {
        values.push_back(from * std::pow(to / from, static_cast<Real>(i) / (points - 1)));
    }
    return values;
}

// |1 / T(p)| of the target denominator, p = s / wref (low-pass) or wref / s.
Real TargetMagnitude(const DesignState& state, Real frequencyHz) {
    // edgeFrequency is in frequencyUnit, so kHz designs scale it by 1000 to compare it with a
    // frequency in hertz.
    const Real unit = state.frequencyUnit == "kHz" ? 1e3 : 1;
    const Real ratio = frequencyHz / (state.edgeFrequency * unit);
    // For high-pass, p = ωref/(jω) = −j/ratio; for any other response, p = j·ratio.
    const Complex p = state.responseType == 'H' ? Complex(0, -1 / ratio) : Complex(0, ratio);
    Complex denominator = 0;
    // Horner evaluation from the highest coefficient down to the constant term.
    for (int i = state.order; i >= 0; --i) {
        denominator = denominator * p + state.solver.targetCoefficient[i];
    }
    return 1 / std::abs(denominator);
}

TEST(ChainWithUnequalSectionValues, RealisesTheTargetPolynomialInBothResponseTypes) {
    for (const ResponseType response : {'H', 'D'}) {
        for (const char kind : {'C', 'R'}) {
            SCOPED_TRACE(std::string(1, response) + kind);
            DesignState state;
            state.approximation = 'C';
            state.responseType = response;
            state.passAttenuationEntry = -1;
            // Order 4 is set directly, giving two second-order sections without running the
            // estimator.
            state.order = 4;
            state.edgeFrequency = 2;
            state.frequencyUnit = "kHz";
            state.active.equalValueKind = kind;
            state.active.equalValue = kind == 'C' ? 1e-8 : 1e4;
            // The second section's common value is scaled by 2.2, so the two sections do not share
            // element values.
            state.active.valueRatio = {0, 1, 2.2, 1};
            // Gain is 1 for high-pass with equal capacitors and for low-pass with equal resistors,
            // and 2 for the other two combinations.
            state.active.amplification = (response == 'H') == (kind == 'C') ? 1 : 2;
            ASSERT_EQ(SolveActiveSections(state), SolveOutcome::Solved);
            for (const Real f : LogSpaced(100, 40000, 25)) {
                const Real chainMagnitude = std::pow(10.0, -LossDb(state, f) / 20);
                // Each of the two sections contributes the factor A, so the chain is compared with
                // the target after dividing by A².
                const Real gain = state.active.amplification * state.active.amplification;
                // The tolerance is relative, 1e-7 of the target magnitude, so deep stop-band
                // points are held to the same relative accuracy as the pass band.
                EXPECT_NEAR(chainMagnitude / gain, TargetMagnitude(state, f), 1e-7 * TargetMagnitude(state, f))
                    << f << " Hz";
            }
        }
    }
}

// Butterworth sections are designed for 3 dB at the edge whatever the
// entered pass band, which then meets the stop band only when it is 3 dB or
// less.
constexpr Real kHalfPowerDb = 3.0103;

class ChainMeetsScheme : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ChainMeetsScheme, PassBandLossWithinAndStopBandEdgeBeyondTheScheme) {
    const ActiveCase& c = GetParam();
    DesignState state = Design(c);
    // Asserting the estimated order keeps each table row tied to the order it is meant to
    // exercise.
    ASSERT_EQ(state.order, c.order);
    ASSERT_EQ(SolveActiveSections(state), SolveOutcome::Solved);
    const Real unit = state.frequencyUnit == "kHz" ? 1e3 : 1;
    const bool lowPass = c.response == 'D';
    const Real passEdge = lowPass ? state.f1 : state.f2;
    const Real stopEdge = lowPass ? state.f2 : state.f1;

    // 800 points over three decades, ending at the pass edge for low-pass and starting there for
    // high-pass.
    const std::vector<Real> band =
        lowPass ? LogSpaced(passEdge * 1e-3, passEdge, 800) : LogSpaced(passEdge, passEdge * 1e3, 800);
    std::vector<Real> loss;
    for (const Real f : band) {
        loss.push_back(LossDb(state, f * unit));
    }
    // Losses are taken relative to the least loss in the band, which removes the constant offset
    // of the amplifier gains.
    const Real leastLoss = *std::min_element(loss.begin(), loss.end());
    const Real worstPassLoss = *std::max_element(loss.begin(), loss.end()) - leastLoss;
    const bool butterworth = c.approximation == 'B';
    // Butterworth is held to the half-power loss whatever passDb is, and 1e-6 dB absorbs rounding.
    EXPECT_LE(worstPassLoss, (butterworth ? kHalfPowerDb : c.passDb) + 1e-6);
    if (butterworth) {
        EXPECT_NEAR(LossDb(state, passEdge * unit) - leastLoss, kHalfPowerDb, 1e-4);
    }
    // The ButterworthLowPassEqualR4dB row, with 4 dB, therefore skips the stop-band check.
    if (!butterworth || c.passDb <= 3) {
        EXPECT_GE(LossDb(state, stopEdge * unit) - leastLoss, c.stopDb);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ChainMeetsScheme,
    ::testing::Values(
        ActiveCase{"ButterworthLowPassEqualC", 'B', 'D', 'C', 2, 3, 20, 100, 500, "Hz", 1e-8, 1, 1, 2},
        ActiveCase{"ChebyshevLowPassEqualR", 'C', 'D', 'R', 1, 1, 20, 1, 3, "kHz", 22000, 1, 1, 3},
        ActiveCase{"ChebyshevLowPassEqualC", 'C', 'D', 'C', 2, 1, 40, 1, 2.5, "kHz", 1e-8, 2.2, 1, 4},
        ActiveCase{"ButterworthLowPassEqualR", 'B', 'D', 'R', 1, 1, 30, 10, 40, "Hz", 1e4, 1, 1, 3},
        ActiveCase{"ChebyshevLowPassEqualR", 'C', 'D', 'R', 1, 1, 40, 1, 2, "kHz", 22000, 2.2, 1, 5},
        ActiveCase{"ButterworthLowPassEqualC", 'B', 'D', 'C', 2, 1, 40, 1, 3, "kHz", 1e-8, 2.2, 1, 5},
        ActiveCase{"ButterworthLowPassEqualR", 'B', 'D', 'R', 1, 2, 50, 1, 3, "kHz", 1e4, 0.47, 2.2, 6},
        ActiveCase{"ChebyshevLowPassEqualR", 'C', 'D', 'R', 1, 1, 15, 1, 3, "kHz", 1e4, 1, 1, 2},
        ActiveCase{"ButterworthLowPassEqualR", 'B', 'D', 'R', 1, 1, 30, 1, 3, "kHz", 1e4, 0.47, 1, 4},
        ActiveCase{"ButterworthLowPassEqualC", 'B', 'D', 'C', 2, 1, 50, 1, 3, "kHz", 4.7e-9, 2.2, 0.47, 6},
        ActiveCase{"ChebyshevLowPassEqualC", 'C', 'D', 'C', 2.5, 0.5, 55, 1, 2.2, "kHz", 1e-8, 2.2, 0.47, 6},
        ActiveCase{"ButterworthLowPassEqualR4dB", 'B', 'D', 'R', 1, 4, 30, 1, 3, "kHz", 1e4, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualC", 'B', 'H', 'C', 1, 3, 15, 100, 300, "Hz", 1e-7, 1, 1, 2},
        ActiveCase{"ChebyshevHighPassEqualR", 'C', 'H', 'R', 2, 1, 15, 1, 3, "kHz", 1e4, 1, 1, 2},
        ActiveCase{"ChebyshevHighPassEqualR", 'C', 'H', 'R', 2, 1, 40, 1, 2.5, "kHz", 1e4, 2.2, 1, 4},
        ActiveCase{"ChebyshevHighPassEqualC", 'C', 'H', 'C', 1, 1, 60, 1, 2.2, "kHz", 1e-8, 0.47, 2.2, 6},
        ActiveCase{"ChebyshevHighPassEqualC", 'C', 'H', 'C', 1, 0.5, 25, 1, 3, "kHz", 4.7e-9, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualR", 'B', 'H', 'R', 2, 2, 30, 100, 400, "Hz", 1e4, 1, 1, 3},
        ActiveCase{"ButterworthHighPassEqualC", 'B', 'H', 'C', 1, 3, 25, 100, 250, "Hz", 1e-7, 2.2, 1, 4},
        ActiveCase{"ChebyshevHighPassEqualR", 'C', 'H', 'R', 2, 0.5, 35, 1, 2, "kHz", 1e4, 0.47, 1, 5},
        ActiveCase{"ChebyshevHighPassEqualC", 'C', 'H', 'C', 1, 1, 50, 1, 2.5, "kHz", 4.7e-9, 0.47, 1, 5},
        ActiveCase{"ButterworthHighPassEqualR", 'B', 'H', 'R', 2, 0.5, 40, 1, 3, "kHz", 1e4, 2.2, 0.47, 6},
        ActiveCase{"ChebyshevHighPassEqualR", 'C', 'H', 'R', 2, 0.5, 55, 1, 2.2, "kHz", 1e4, 2.2, 0.47, 6}),
    [](const ::testing::TestParamInfo<ActiveCase>& info) {
        // Several rows share a name; ChebyshevLowPassEqualR, for instance, appears three times.
        // Appending the order and row index keeps the parameter names unique, as GoogleTest
        // requires.
        return std::string(info.param.name) + "_order" + std::to_string(info.param.order) + "_" +
               std::to_string(info.index);
    });

}  // namespace
}  // namespace varnel
