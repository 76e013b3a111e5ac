// Active cascades of every family and response: the sections multiply to
// the transformed normalised function, the exact nodal response meets the
// scheme, the sections come in the order of increasing Q and no section's
// output peaks above the cascade's output.
#include "varnel/filter/active/active_cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

constexpr auto IC = Approximation::InverseChebyshev;
constexpr auto E = Approximation::Elliptic;
constexpr auto Be = Approximation::Bessel;
constexpr auto L = Approximation::Legendre;

struct CascadeCase {
    Approximation approximation;
    Response response;
    std::array<double, 4> edgeHz;
    int extraOrder;  // added to the estimated order, to have odd and even ones
};

const CascadeCase kCases[] = {
    {B, LP, {1e3, 3e3, 0, 0}, 0},        {B, HP, {1e3, 3e3, 0, 0}, 1},       {C, LP, {1e3, 2e3, 0, 0}, 0},
    {C, BP, {600, 900, 1100, 1700}, 1},  {IC, LP, {1e3, 2e3, 0, 0}, 0},      {IC, HP, {1e3, 2e3, 0, 0}, 1},
    {E, LP, {1e3, 1.3e3, 0, 0}, 0},      {E, LP, {1e3, 1.3e3, 0, 0}, 1},     {E, HP, {1e3, 1.5e3, 0, 0}, 0},
    {E, BP, {800, 950, 1050, 1250}, 0},  {E, BP, {800, 950, 1050, 1250}, 1}, {E, BR, {500, 900, 1100, 2000}, 0},
    {IC, BR, {500, 900, 1100, 2000}, 1}, {B, BR, {400, 900, 1100, 2500}, 0}, {Be, LP, {1e3, 10e3, 0, 0}, 0},
    {L, BP, {300, 900, 1100, 3500}, 0},  {C, BR, {100, 900, 1100, 10e3}, 0},  // wide: the band-reject poles split apart
    {B, BP, {20, 100, 10e3, 50e3}, 1},                                        // wide: real pole pairs
};

Requirements requirementsOf(const CascadeCase& c) { return scheme(A, c.approximation, c.response, -1, -40, c.edgeHz); }

TEST(ActiveCascade, SectionsMultiplyToTheTransformedFunction) {
    for (const CascadeCase& c : kCases) {
        const Requirements requirements = requirementsOf(c);
        const OrderEstimate estimate = estimateOrder(requirements);
        const int order = estimate.order + c.extraOrder;
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.approximation) << " response "
                                          << static_cast<int>(c.response) << " order " << order);
        const ActiveCascade cascade = designCascade(requirements, estimate, order, {});
        const bool band = c.response == BP || c.response == BR;
        int poles = 0;
        for (const ActiveSection& section : cascade.sections) poles += isFirstOrder(section.target.shape) ? 1 : 2;
        EXPECT_EQ(poles, band ? 2 * order : order);
        for (const double hz : logSpacedHz(c.edgeHz[0] / 5, c.edgeHz[1] * 5, 37)) {
            const auto expected = mappedTransferAt(cascade.function, cascade.map, {0, 2 * std::numbers::pi * hz});
            const auto got = transfer(cascade, hz);
            EXPECT_NEAR(std::abs(got) / std::abs(expected), 1, 1e-9) << hz;
        }
        const SchemeCheck check = checkScheme(cascade, requirements);
        EXPECT_TRUE(check.passes) << check.worstPassAttenuationDb << " " << check.leastStopAttenuationDb;
    }
}

// The cascades' losses against scipy.signal's analog prototypes transformed
// by lp2bp, lp2hp and lp2bs (cheby1 and cheby2 with the same edges):
//   signal.cheby1(3, 1, [w*900, w*1100], 'bandpass', analog=True)
//   signal.cheby1(4, 1, w*2000, 'highpass', analog=True)
//   signal.cheby2(5, 40, [w*800, w*1250], 'bandstop', analog=True)
// with w = 2 pi, evaluated by signal.freqs at the frequencies below.
TEST(ActiveCascade, LossesAgreeWithScipy) {
    const double hz[] = {500, 880, 950, 1000, 1050, 1300, 2500};
    const struct {
        Requirements requirements;
        int order;
        std::array<double, 7> lossDb;
    } cases[] = {
        {scheme(A, C, BP, -1, -40, {700, 900, 1100, 1400}),
         3,
         {58.2070710856, 6.53480746962, 0.98378178178, 0.0250603856752, 0.986035138233, 31.0351538316, 67.4348281654}},
        {scheme(A, C, HP, -1, -40, {1000, 2000, 0, 0}),
         4,
         {59.8022985987, 38.8992206732, 35.9092818229, 33.8689637261, 31.896005964, 22.7439492736, 0.733855954642}},
        {scheme(A, IC, BR, -1, -40, {500, 800, 1250, 2000}),
         5,
         {0.00126426971745, 59.1181910239, 40.79090988, 276.265147308, 41.0299801673, 20.3901554414,
          3.89195178658e-05}},
    };
    for (const auto& c : cases) {
        const ActiveCascade cascade = designCascade(c.requirements, estimateOrder(c.requirements), c.order, {});
        const auto points = response(cascade, hz);
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (c.lossDb[k] > 200) continue;  // the notch itself: both are only rounding there
            EXPECT_NEAR(points[k].attenuationDb, c.lossDb[k], 1e-6) << hz[k] << " Hz";
        }
    }
}

// Every family and response at low, middle and the highest orders: positive, finite parts
// and the transformed function, also where the sections' Q are in the hundreds.
TEST(ActiveCascade, OrdersUpToTwenty) {
    const std::array<double, 4> lowEdges{1e3, 2e3, 0, 0}, bandEdges{500, 900, 1100, 2000};
    for (const Approximation family : {B, C, IC, E, Be, L}) {
        for (const Response response : {LP, HP, BP, BR}) {
            const bool band = response == BP || response == BR;
            const Requirements requirements = scheme(A, family, response, -1, -40, band ? bandEdges : lowEdges);
            const OrderEstimate estimate = estimateOrder(requirements);
            for (const int order : {1, 2, 3, 8, 13, 19, kHighestCascadeOrder}) {
                SCOPED_TRACE(::testing::Message()
                             << static_cast<int>(family) << " " << static_cast<int>(response) << " order " << order);
                const ActiveCascade cascade = designCascade(requirements, estimate, order, {});
                for (const ActiveSection& section : cascade.sections)
                    for (const SectionPart& part : section.parts)
                        ASSERT_TRUE(std::isfinite(part.value) && part.value > 0) << part.name;
                for (const double hz : {300.0, 950.0, 1050.0, 3000.0}) {
                    const auto expected =
                        mappedTransferAt(cascade.function, cascade.map, {0, 2 * std::numbers::pi * hz});
                    EXPECT_NEAR(std::abs(transfer(cascade, hz)) / std::abs(expected), 1, 1e-6) << hz;
                }
            }
        }
    }
}

// Q ascends along the cascade, and the output of each section peaks no
// higher than the cascade's own output (checked on a dense grid of its own).
TEST(ActiveCascade, GainIsDistributedWithoutEarlyClipping) {
    for (const TopologyChoice choice :
         {TopologyChoice::Auto, TopologyChoice::Biquad, TopologyChoice::MultipleFeedback}) {
        for (const CascadeCase& c : kCases) {
            const Requirements requirements = requirementsOf(c);
            const OrderEstimate estimate = estimateOrder(requirements);
            CascadeOptions options;
            options.topology = choice;
            const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order + c.extraOrder, options);
            double previousQ = 0;
            for (const ActiveSection& section : cascade.sections) {
                EXPECT_GE(section.target.q, previousQ);
                previousQ = section.target.q;
            }
            const std::vector<double> hz = logSpacedHz(c.edgeHz[0] / 20, c.edgeHz[1] * 20, 3001);
            std::vector<double> peaks;
            std::vector<std::complex<double>> product(hz.size(), 1.0);
            for (const ActiveSection& section : cascade.sections) {
                double peak = 0;
                for (std::size_t i = 0; i < hz.size(); ++i) {
                    product[i] *= sectionTransferAt(section, {0, 2 * std::numbers::pi * hz[i]});
                    peak = std::max(peak, std::abs(product[i]));
                }
                peaks.push_back(peak);
            }
            for (const double peak : peaks) EXPECT_LE(peak, peaks.back() * 1.01) << static_cast<int>(choice);
            EXPECT_NEAR(peaks.back(), 1, 0.01);
        }
    }
}

// The GBW note: a Q = 40 band-pass at 10 kHz asks for 100 x 10 kHz x 40 =
// 40 MHz; a 1 MHz op-amp is short, a 100 MHz one is not. The response with
// the slow op-amp moves away from the ideal one, the fast one hardly.
TEST(ActiveCascade, GainBandwidthNoteAndShift) {
    const Requirements requirements = scheme(A, B, BP, -3, -20, {9.5e3, 9.9e3, 10.1e3, 10.5e3});
    const OrderEstimate estimate = estimateOrder(requirements);
    CascadeOptions options;
    options.topology = TopologyChoice::Biquad;
    options.gbwCompensation = false;
    auto notesWith = [&](double gbwHz) {
        options.gbwHz = gbwHz;
        const ActiveCascade cascade = designCascade(requirements, estimate, 2, options);
        int count = 0;
        for (const CascadeNote& note : cascadeNotes(cascade)) count += note.kind == CascadeNoteKind::GainBandwidth;
        return std::pair{count, std::abs(transfer(cascade, 1e4))};
    };
    const auto [slowNotes, slowGain] = notesWith(1e6);
    const auto [fastNotes, fastGain] = notesWith(1e9);
    const auto [idealNotes, idealGain] = notesWith(0);
    EXPECT_GT(slowNotes, 0);
    EXPECT_EQ(fastNotes, 0);
    EXPECT_EQ(idealNotes, 0);
    EXPECT_GT(std::abs(20 * std::log10(slowGain / idealGain)), 0.5);
    EXPECT_LT(std::abs(20 * std::log10(fastGain / idealGain)), 0.05);
    // Pre-distorted for op-amps of 5 MHz (14 f0 Q, a tenth of 100 f0 Q K):
    // no note, and the shift gone. At 1 MHz (3 f0 Q) they are too slow to be
    // pre-distorted, and the notes stay.
    options.gbwCompensation = true;
    EXPECT_GT(notesWith(1e6).first, 0);
    const auto [compensatedNotes, compensatedGain] = notesWith(5e6);
    EXPECT_EQ(compensatedNotes, 0);
    EXPECT_LT(std::abs(20 * std::log10(compensatedGain / idealGain)), 0.05);
}

// A second-order Butterworth low-pass 3.0103 dB down at 10 kHz has its poles
// at 10 kHz: a 10 V peak sine there slews at 2 pi x 10 kHz x 10 V =
// 0.6283 V/us, which a 0.6 V/us op-amp cannot follow and a 0.7 V/us one can.
TEST(ActiveCascade, SlewRateNote) {
    const Requirements requirements = scheme(A, B, LP, -10 * std::log10(2.0), -20, {1e4, 1e5, 0, 0});
    CascadeOptions options;
    options.slewVoltsPerSecond = 0.6e6;
    const auto notes = cascadeNotes(designCascade(requirements, estimateOrder(requirements), 2, options));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, CascadeNoteKind::SlewRate);
    EXPECT_NEAR(notes[0].value, 2 * std::numbers::pi * 1e4 * 10, 1e-6);
    options.slewVoltsPerSecond = 0.7e6;
    EXPECT_TRUE(cascadeNotes(designCascade(requirements, estimateOrder(requirements), 2, options)).empty());
}

TEST(ActiveCascade, ResistorsOutsideTheRangeAreNoted) {
    CascadeOptions options;
    options.capacitorFarad = 1e-12;  // 1 kHz with 1 pF: resistors near 160 MOhm
    const Requirements requirements = scheme(A, B, LP, -3, -20, {1e3, 3e3, 0, 0});
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), 3, options);
    const auto notes = cascadeNotes(cascade);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().kind, CascadeNoteKind::ResistorRange);
    EXPECT_GT(notes.front().value, kHighestResistorOhm);
    options.capacitorFarad.reset();
    EXPECT_TRUE(cascadeNotes(designCascade(requirements, estimateOrder(requirements), 3, options)).empty());
}

TEST(ActiveCascade, YieldOfTheExactAndRoundedValues) {
    const Requirements requirements = scheme(A, E, LP, -1, -40, {1e3, 1.5e3, 0, 0});
    const OrderEstimate estimate = estimateOrder(requirements);
    const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order, {});
    YieldOptions options;
    options.trials = 200;
    const YieldReport exact = estimateYield(cascade, requirements, options);
    EXPECT_EQ(exact.trials, 200);
    options.tolerances.resistorPercent = 1;
    options.tolerances.capacitorPercent = 5;
    const YieldReport spread = estimateYield(cascade, requirements, options);
    EXPECT_EQ(exact.passing, 200);  // no tolerance: every trial is the design
    EXPECT_LT(spread.passing, 200);
    const ActiveCascade rounded = roundToSeries(cascade, Series::E96);
    for (std::size_t k = 0; k < rounded.sections.size(); ++k)
        for (std::size_t i = 0; i < rounded.sections[k].parts.size(); ++i)
            EXPECT_NEAR(rounded.sections[k].parts[i].value / cascade.sections[k].parts[i].value, 1, 0.013);
}

}  // namespace
}  // namespace varnel::filter
