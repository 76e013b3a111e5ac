// The LC ladder's terminations, the Butterworth adaptation and the element
// values, against the worked example and the denormalisation formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "varnel/filter/design.h"

namespace varnel::filter {
namespace {

// Converts hertz into radians per second for the element formulas, so 1 kHz gives 6283.185 rad/s.
constexpr double kRadPerHz = 2 * std::numbers::pi;

// Builds a scheme whose pass edge is edgeHz for either response. The stop edge lies an octave
// beyond it: 2 × edgeHz for the low-pass and edgeHz / 2 for the high-pass, so a 2000 Hz high-pass
// gives {1000, 2000}. The stop attenuation is 20 dB past the pass value, so -3 gives -23. The two
// unused edge slots are zero because the array is value-initialised.
Requirements lowOrHighPass(Approximation approximation, Response response, double passDb, double edgeHz) {
    Requirements requirements;
    requirements.approximation = approximation;
    requirements.response = response;
    requirements.passAttenuationDb = passDb;
    requirements.stopAttenuationDb = passDb - 20;
    requirements.edgeHz = response == Response::LowPass ? std::array<double, 4>{edgeHz, 2 * edgeHz}
                                                        : std::array<double, 4>{edgeHz / 2, edgeHz};
    return requirements;
}

// The order estimate is made from the requirements and handed to designLadder. The prototype,
// though, uses the order passed in, so each test fixes the order whatever the estimator would
// pick.
Ladder ladderOf(const Requirements& requirements, int order, double sourceOhm, LadderForm form) {
    const OrderEstimate estimate = estimateOrder(requirements);
    const Prototype prototype = computePrototype(requirements.approximation, order, requirements.passAttenuationDb);
    return designLadder(requirements, estimate, prototype, {sourceOhm, form});
}

// One expected ladder element; valueOf reads the matching field of the designed element.
struct Expected {
    LadderElementKind kind;
    Arm arm;
    double value;  // henry or farad
};

// Returns the inductance for an inductor and the capacitance for every other kind, which suits the
// plain inductors and capacitors compared here.
double valueOf(const LadderElement& element) {
    return element.kind == LadderElementKind::Inductor ? element.inductanceHenry : element.capacitanceFarad;
}

// Butterworth low-pass, order 3, 50 ohm, 1 kHz, 3 dB: eps = 0.9976283, the
// values scaled by eps^(1/3) = 0.9992088.
TEST(DesignLadder, WorkedButterworthLowPassInTAndPi) {
    using enum LadderElementKind;
    // Worked values for the T form: L1 = L3 = g R / ωc = 0.9992088 × 50 / 6283.185 = 7.951451e-3
    // H, and C2 = 2 × 0.9992088 / (50 × 6283.185) = 6.361161e-6 F. The Pi form swaps the roles,
    // giving C1 = C3 = 3.180580e-6 F and L2 = 15.90290e-3 H.
    const struct {
        LadderForm form;
        Expected elements[3];
    } cases[] = {
        {LadderForm::T, {{Inductor, Arm::Series, 7.951451e-3}, {Capacitor, Arm::Shunt, 6.361161e-6},
                         {Inductor, Arm::Series, 7.951451e-3}}},
        {LadderForm::Pi, {{Capacitor, Arm::Shunt, 3.180580e-6}, {Inductor, Arm::Series, 15.90290e-3},
                          {Capacitor, Arm::Shunt, 3.180580e-6}}},
    };
    for (const auto& c : cases) {
        const Ladder ladder =
            ladderOf(lowOrHighPass(Approximation::Butterworth, Response::LowPass, -3, 1e3), 3, 50, c.form);
        ASSERT_EQ(ladder.elements.size(), 3u);
        // An order-3 Butterworth ladder ends in the source resistance, so the load is 50 ohm in
        // both forms.
        EXPECT_DOUBLE_EQ(ladder.loadOhm, 50);
        for (int i = 0; i < 3; ++i) {
            const LadderElement& element = ladder.elements[i];
            // Element indices count from 1 in ladder order.
            EXPECT_EQ(element.index, i + 1);
            EXPECT_EQ(element.kind, c.elements[i].kind) << i + 1;
            EXPECT_EQ(element.arm, c.elements[i].arm) << i + 1;
            // The tolerance is relative: half a unit in the seventh digit of the tabulated value.
            EXPECT_NEAR(valueOf(element), c.elements[i].value, 5e-7 * c.elements[i].value) << i + 1;
        }
    }
}

TEST(DesignLadder, ButterworthScalingGivesThePassBandAttenuationAtTheEdge) {
    // A Butterworth order-4 low-pass T has L1 = g1 Rin / wc with g1 scaled by
    // eps^(1/4), and |H|^2 = 1 / (1 + eps^2) at the edge.
    for (const double passDb : {-0.1, -1.0, -6.0}) {
        const Ladder ladder =
            ladderOf(lowOrHighPass(Approximation::Butterworth, Response::LowPass, passDb, 1e3), 4, 50, LadderForm::T);
        // Recovers the scaled g1 from L1 = g1 Rin / ωc, with ωc = 2π × 1 kHz and Rin = 50.
        const double g1 = ladder.elements[0].inductanceHenry * kRadPerHz * 1e3 / 50;
        // Undoes the scaling. The unscaled order-4 Butterworth g1 is 2 sin(π/8) = 0.765367, and
        // the fourth power of the ratio is eps. For -1 dB, eps = sqrt(10^0.1 - 1) = 0.5088, so
        // eps^(1/4) = 0.8446 and g1 = 0.6464.
        const double epsilon = std::pow(g1 / (2 * std::sin(std::numbers::pi / 8)), 4);
        // The edge loss -10 log10(1 + eps²) must give back the entered pass-band value.
        EXPECT_NEAR(-10 * std::log10(1 + epsilon * epsilon), passDb, 1e-9);
    }
}

TEST(DesignLadder, ChebyshevLoadFollowsTheTerminatingValue) {
    const struct {
        int order;
        LadderForm form;
        bool sourceTimesTerm;
    } cases[] = {{2, LadderForm::T, true}, {2, LadderForm::Pi, false}, {4, LadderForm::T, true},
                 {6, LadderForm::Pi, false}, {3, LadderForm::T, true}, {5, LadderForm::Pi, false}};
    for (const auto& c : cases) {
        // g[order + 1] is the prototype's terminating value. It is 1 for odd orders, which is why
        // the odd cases also check for a 50 ohm load.
        const double term = computePrototype(Approximation::Chebyshev, c.order, -1).g[c.order + 1];
        const Ladder ladder =
            ladderOf(lowOrHighPass(Approximation::Chebyshev, Response::LowPass, -1, 1e3), c.order, 50, c.form);
        // The T form multiplies the source resistance by the terminating value and the Pi form
        // divides by it, as the sourceTimesTerm flags record.
        EXPECT_NEAR(ladder.loadOhm, c.sourceTimesTerm ? 50 * term : 50 / term, 1e-12) << c.order;
        EXPECT_DOUBLE_EQ(ladder.sourceOhm, 50);
        if (c.order % 2 == 1) {
            EXPECT_NEAR(ladder.loadOhm, 50, 1e-12) << c.order;
        }
    }
}

TEST(DesignLadder, OrderOneLowPassIsOneSeriesInductorOrOneShuntCapacitor) {
    const double omegaC = kRadPerHz * 2000;
    const auto requirements = lowOrHighPass(Approximation::Butterworth, Response::LowPass, -3.0103, 2000);
    // The formula is g1 = 2 eps^(1/n) with n = 1. A pass loss of 3.0103 dB makes 10^0.30103 - 1 ≈
    // 1, so g1 ≈ 2, L ≈ 2 × 600 / (2π × 2000) = 0.0955 H and C ≈ 2 / (600 × 12566) = 0.265 µF.
    const double g1 = 2 * std::pow(std::sqrt(std::pow(10, 0.30103) - 1), 1.0);
    const Ladder t = ladderOf(requirements, 1, 600, LadderForm::T);
    EXPECT_EQ(t.elements[0].kind, LadderElementKind::Inductor);
    EXPECT_NEAR(t.elements[0].inductanceHenry, g1 * 600 / omegaC, 1e-9 * g1 * 600 / omegaC);
    const Ladder pi = ladderOf(requirements, 1, 600, LadderForm::Pi);
    EXPECT_EQ(pi.elements[0].kind, LadderElementKind::Capacitor);
    EXPECT_NEAR(pi.elements[0].capacitanceFarad, g1 / (600 * omegaC), 1e-9 * g1 / (600 * omegaC));
}

TEST(DesignLadder, HighPassInvertsThePrototypeAndSwapsTheKinds) {
    const double omegaC = kRadPerHz * 2000;
    const auto requirements = lowOrHighPass(Approximation::Chebyshev, Response::HighPass, -1, 2000);
    // This order-2 1 dB Chebyshev prototype supplies the g[1] and g[2] that the high-pass elements
    // invert.
    const Prototype prototype = computePrototype(Approximation::Chebyshev, 2, -1);
    const Ladder t = ladderOf(requirements, 2, 600, LadderForm::T);
    EXPECT_EQ(t.elements[0].kind, LadderElementKind::Capacitor);
    EXPECT_EQ(t.elements[0].arm, Arm::Series);
    // The series capacitor is C = 1 / (R ωc g1). The absolute tolerance of 1e-18 F is small
    // against a value near 1.33e-7 F / g1.
    EXPECT_NEAR(t.elements[0].capacitanceFarad, (1.0 / 600) / omegaC / prototype.g[1], 1e-18);
    EXPECT_EQ(t.elements[1].kind, LadderElementKind::Inductor);
    EXPECT_EQ(t.elements[1].arm, Arm::Shunt);
    // The shunt inductor is L = R / (ωc g2), where 600 / 12566.37 = 0.04775 H before dividing by
    // g2.
    EXPECT_NEAR(t.elements[1].inductanceHenry, 600 / omegaC / prototype.g[2], 1e-15);
    // A Pi ladder starts with the shunt element, so the inductor comes first and the series
    // capacitor second.
    const Ladder pi = ladderOf(requirements, 2, 600, LadderForm::Pi);
    EXPECT_EQ(pi.elements[0].kind, LadderElementKind::Inductor);
    EXPECT_EQ(pi.elements[1].kind, LadderElementKind::Capacitor);
    EXPECT_EQ(pi.elements[1].arm, Arm::Series);
}

TEST(DesignLadder, EveryResonatorTunesToTheCentreFrequency) {
    for (const Response response : {Response::BandPass, Response::BandReject}) {
        for (const LadderForm form : {LadderForm::T, LadderForm::Pi}) {
            Requirements requirements;
            requirements.response = response;
            requirements.edgeHz = {1e6, 2e6, 3e6, 5e6};
            const Ladder ladder = ladderOf(requirements, 3, 50, form);
            // The centre is the geometric mean of the two inner edges: 2 MHz × 3 MHz = 6e12 Hz²,
            // multiplied by (2π)² to get rad/s.
            const double centreSquared = 6e12 * kRadPerHz * kRadPerHz;
            for (const LadderElement& element : ladder.elements) {
                const bool series = element.arm == Arm::Series;
                // T ladders put the odd-indexed elements in series arms, and Pi ladders put the
                // even-indexed ones there.
                EXPECT_EQ(series, (form == LadderForm::T) == (element.index % 2 == 1));
                // Band-pass: series LC in series arms; band-reject: parallel LC there.
                const bool seriesResonator = (response == Response::BandPass) == series;
                EXPECT_EQ(element.kind, seriesResonator ? LadderElementKind::SeriesResonator
                                                        : LadderElementKind::ParallelResonator);
                // Each resonator's L C ω0² must equal 1 to twelve digits, meaning it resonates at
                // the centre.
                EXPECT_NEAR(element.inductanceHenry * element.capacitanceFarad * centreSquared, 1, 1e-12);
            }
        }
    }
}

TEST(IsRealisable, RefusesValuesThatAreNotFiniteAndPositive) {
    const Ladder good = ladderOf(lowOrHighPass(Approximation::Chebyshev, Response::LowPass, -1, 1e3), 3, 50,
                                 LadderForm::T);
    // A 1 dB Chebyshev order-3 T ladder at 1 kHz and 50 ohm serves as the known realisable ladder.
    EXPECT_TRUE(isRealisable(good));
    const struct {
        const char* name;
        void (*spoil)(Ladder&);
    } cases[] = {
        {"zero inductance", [](Ladder& l) { l.elements[0].inductanceHenry = 0; }},
        {"infinite capacitance", [](Ladder& l) { l.elements[1].capacitanceFarad = INFINITY; }},
        {"nan inductance", [](Ladder& l) { l.elements[2].inductanceHenry = NAN; }},
        {"negative load", [](Ladder& l) { l.loadOhm = -50; }},
        {"infinite source", [](Ladder& l) { l.sourceOhm = INFINITY; }},
    };
    for (const auto& c : cases) {
        // Each case spoils one field of a fresh copy of the good ladder, so each rejection comes
        // from that field alone.
        Ladder bad = good;
        c.spoil(bad);
        EXPECT_FALSE(isRealisable(bad)) << c.name;
    }
}

// Entries the dialogs accept can still degenerate: a pass band of -1e-17 dB
// (eps = 0), an edge of 5e-324 Hz, a source of 1e-320 ohm.
TEST(IsRealisable, DegenerateEntriesGiveAnUnrealisableLadder) {
    const struct {
        const char* name;
        Approximation approximation;
        double passDb;
        double edgeHz;
        double sourceOhm;
    } cases[] = {
        {"ButterworthWithoutRipple", Approximation::Butterworth, -1e-17, 1e3, 50},
        {"ChebyshevWithoutRipple", Approximation::Chebyshev, -1e-17, 1e3, 50},
        {"SmallestEdge", Approximation::Chebyshev, -1, 5e-324, 50},
        {"SmallestSource", Approximation::Chebyshev, -1, 1e3, 1e-320},
    };
    for (const auto& c : cases) {
        // Order 4 is forced so every degenerate entry reaches designLadder. The test only requires
        // that isRealisable rejects whatever values come out.
        const Ladder ladder =
            ladderOf(lowOrHighPass(c.approximation, Response::LowPass, c.passDb, c.edgeHz), 4, c.sourceOhm,
                     LadderForm::T);
        EXPECT_FALSE(isRealisable(ladder)) << c.name;
    }
}

}  // namespace
}  // namespace varnel::filter
