// Sensitivities of the scheme check's band extremes to every part, against
// a closed form and against finite differences of the exact response; the
// worst-case corners against the extremes of a Monte Carlo run.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/sensitivity.h"
#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

using testing::LadderCase;

const LadderCase kLowPass{"ChebyshevLowPass", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1, -40,
                          {1e3, 2e3}, 50};

double lossDb(const auto& filter, double frequencyHz) {
    return -20 * std::log10(std::abs(transfer(filter, frequencyHz)));
}

// One series L between two equal resistors R: loss = 10 log10(1 + x^2),
// x = omega L / (2 R), so d loss / d ln L = (20 / ln 10) x^2 / (1 + x^2).
TEST(Sensitivity, SingleInductorFollowsTheClosedForm) {
    LadderCase c = kLowPass;
    c.order = 1;
    const Design design = testing::designOf(c);
    const Ladder& ladder = std::get<Ladder>(design.result);
    const Sensitivities s = sensitivities(ladder, design.requirements);
    ASSERT_EQ(s.parts.size(), 1u);
    const auto perPercent = [&](double frequencyHz) {
        const double x = 2 * std::numbers::pi * frequencyHz * ladder.elements[0].inductanceHenry / (2 * 50);
        return 0.01 * 20 / std::log(10.0) * x * x / (1 + x * x);
    };
    EXPECT_NEAR(s.parts[0].worstPassDbPerPercent, perPercent(1e3), 1e-5 * perPercent(1e3));
    EXPECT_NEAR(s.parts[0].leastStopDbPerPercent, perPercent(2e3), 1e-5 * perPercent(2e3));
}

// Every part's sensitivity against the central difference (+-0.01 %) of the
// exact loss. A band's extreme may be reached at more than one frequency (an
// equal-ripple pass band meets its limit at every ripple peak, a band-pass
// ladder at both pass edges): the extreme then moves as the largest of the
// changes there, so every edge and every local extreme of a dense scan
// within 1e-5 dB of the extreme counts besides the frequency the check found.
// A chain's losses are taken from its largest pass-band gain, which moves
// too: as the smallest of the changes at the frequencies of that gain.
// `lossOf(design, hz)` gives the exact loss in dB; by default the program's.
template <class Design, class LossOf>
void expectFiniteDifferences(const Design& design, const Requirements& requirements, const LossOf& lossOf) {
    const Sensitivities s = sensitivities(design, requirements);
    const std::vector<double> values = partValues(design);
    ASSERT_EQ(s.parts.size(), values.size());
    std::vector<double> passHz{s.nominal.worstPassHz}, stopHz{s.nominal.leastStopHz}, referenceHz;
    if (s.nominal.referenceHz > 0) referenceHz.push_back(s.nominal.referenceHz);
    for (const BandRange& band : schemeBands(requirements)) {
        const bool pass = band.band == Band::Pass;
        const double extreme = pass ? s.nominal.worstPassAttenuationDb : s.nominal.leastStopAttenuationDb;
        const double worse = pass ? 1 : -1;
        const std::vector<double> hz = logSpacedHz(band.fromHz, band.toHz, 20001);
        std::vector<double> loss;
        for (const double f : hz) loss.push_back(lossOf(design, f));
        for (std::size_t k = 0; k < hz.size(); ++k) {
            const bool edge = k == 0 || k + 1 == hz.size();
            const bool peak = edge || (worse * loss[k] >= worse * loss[k - 1] && worse * loss[k] >= worse * loss[k + 1]);
            if (peak && std::abs(loss[k] - s.nominal.referenceLossDb - extreme) < 1e-5)
                (pass ? passHz : stopHz).push_back(hz[k]);
            const bool dip = edge || (loss[k] <= loss[k - 1] && loss[k] <= loss[k + 1]);
            if (pass && !referenceHz.empty() && dip && std::abs(loss[k] - s.nominal.referenceLossDb) < 1e-5)
                referenceHz.push_back(hz[k]);
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto changedLoss = [&](double factor, double frequencyHz) {
            Design changed = design;
            std::vector<double> v = values;
            v[i] *= factor;
            setPartValues(changed, v);
            return lossOf(changed, frequencyHz);
        };
        const auto difference = [&](double frequencyHz) {
            return (changedLoss(1.0001, frequencyHz) - changedLoss(0.9999, frequencyHz)) / 0.0002 * 0.01;
        };
        double reference = referenceHz.empty() ? 0 : 1e9;
        for (const double hz : referenceHz) reference = std::min(reference, difference(hz));
        double pass = -1e9, stop = 1e9;
        for (const double hz : passHz) pass = std::max(pass, difference(hz));
        for (const double hz : stopHz) stop = std::min(stop, difference(hz));
        pass -= reference;
        stop -= reference;
        EXPECT_NEAR(s.parts[i].worstPassDbPerPercent, pass, 0.01 * std::abs(pass) + 1e-7) << "part " << i;
        EXPECT_NEAR(s.parts[i].leastStopDbPerPercent, stop, 0.01 * std::abs(stop) + 1e-7) << "part " << i;
    }
}

template <class Design>
void expectFiniteDifferences(const Design& design, const Requirements& requirements) {
    expectFiniteDifferences(design, requirements, [](const Design& d, double hz) { return lossDb(d, hz); });
}

// A cascade of unity-gain Sallen-Key low-pass sections and an RC section,
// its loss from the textbook transfer functions of the component values
// (not the program's section equations):
//   RC:         H = 1 / (1 + s R1 C1)
//   Sallen-Key: H = 1 / (1 + s C2 (R1 + R2) + s^2 R1 R2 C1 C2), C1 from the
//               junction of R1 and R2 to the output, C2 at the op-amp input.
double textbookLossDb(const ActiveCascade& cascade, double frequencyHz) {
    const std::complex<double> s(0, 2 * std::numbers::pi * frequencyHz);
    std::complex<double> h = 1;
    for (const ActiveSection& section : cascade.sections) {
        const auto value = [&](const std::string& name) {
            for (const SectionPart& part : section.parts)
                if (part.name == name) return part.value;
            ADD_FAILURE() << "no part " << name;
            return 1.0;
        };
        if (section.topology == SectionTopology::FirstOrderRc) {
            h /= 1.0 + s * value("R1") * value("C1");
        } else {
            EXPECT_EQ(section.topology, SectionTopology::SallenKeyUnity);
            const double r1 = value("R1"), r2 = value("R2"), c1 = value("C1"), c2 = value("C2");
            h /= 1.0 + s * c2 * (r1 + r2) + s * s * r1 * r2 * c1 * c2;
        }
    }
    return -20 * std::log10(std::abs(h) / cascade.referenceGain);
}

ActiveCascade sallenKeyCascade(const Requirements& requirements) {
    CascadeOptions options;
    options.topology = TopologyChoice::SallenKey;
    const OrderEstimate estimate = estimateOrder(requirements);
    return designCascade(requirements, estimate, estimate.order, options);
}

Requirements cascadeLowPass() {
    Requirements requirements;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = Response::LowPass;
    requirements.passAttenuationDb = -1;
    requirements.stopAttenuationDb = -40;
    requirements.edgeHz = {1e3, 2e3, 0, 0};
    return requirements;
}

TEST(Sensitivity, CascadeAgreesWithFiniteDifferencesOfTheTextbookSections) {
    const Requirements requirements = cascadeLowPass();
    const ActiveCascade cascade = sallenKeyCascade(requirements);
    ASSERT_EQ(cascade.sections.size(), 3u);
    ASSERT_NEAR(cascade.referenceGain, 1, 1e-12);  // no divider at any input
    expectFiniteDifferences(cascade, requirements, textbookLossDb);
    // Rounded to E24 the pass band no longer meets its limit at every ripple peak.
    expectFiniteDifferences(roundToSeries(cascade, Series::E24), requirements, textbookLossDb);
}

TEST(Sensitivity, LaddersAgreeWithFiniteDifferences) {
    for (const LadderCase& c :
         {kLowPass, LadderCase{"ButterworthHighPassPi", Approximation::Butterworth, Response::HighPass, LadderForm::Pi,
                               -3, -30, {1e3, 3e3}, 600},
          testing::bandPassOfOrderTen()}) {
        SCOPED_TRACE(c.name);
        const Design design = testing::designOf(c);
        expectFiniteDifferences(std::get<Ladder>(design.result), design.requirements);
    }
}

TEST(Sensitivity, ChainAgreesWithFiniteDifferences) {
    const Design design =
        testing::designOf(testing::ChainCase{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 4});
    expectFiniteDifferences(std::get<SallenKeyChain>(design.result), design.requirements);
}

TEST(Sensitivity, RankingPutsTheLargestEffectFirstAndKeepsTies) {
    const std::vector<PartSensitivity> parts{{0, PartQuantity::Inductance, 0.01, -0.2},
                                             {1, PartQuantity::Capacitance, -0.3, 0.1},
                                             {2, PartQuantity::Capacitance, 0.2, 0},
                                             {3, PartQuantity::Inductance, 0, 0}};
    EXPECT_EQ(rankedBySensitivity(parts), (std::vector<std::size_t>{1, 0, 2, 3}));
}

// With parts evenly within their tolerance no trial may be worse than the
// corners, and a run of many trials comes close to them: the exact
// Chebyshev ladder, whose worst pass-band loss sits at the edge, and its
// E24 values fitted to the scheme, whose worst loss sits on a ripple peak
// and moves to the edge as the parts change.
TEST(WorstCase, CornersBracketTheMonteCarloExtremes) {
    const Design design = testing::designOf(kLowPass);
    const Ladder& exact = std::get<Ladder>(design.result);
    Ladder fitted = exact;
    setPartValues(fitted, std::vector<double>{15e-3, 3.6e-6, 22e-3, 3.6e-6, 15e-3});
    for (const auto& [ladder, tolerances] : {std::pair{exact, Tolerances{2, 5, 0}}, std::pair{fitted, Tolerances{5, 5, 0}}}) {
        const WorstCase corners = worstCase(ladder, design.requirements, tolerances);
        YieldOptions options;
        options.tolerances = tolerances;
        options.trials = 20000;
        const YieldReport run = estimateYield(ladder, design.requirements, options);
        const double worstPass = corners.passCorner.worstPassAttenuationDb;
        const double leastStop = corners.stopCorner.leastStopAttenuationDb;
        EXPECT_GE(worstPass, run.worstPassAttenuationDb.highest);
        EXPECT_LE(leastStop, run.leastStopAttenuationDb.lowest);
        const double passSpread = worstPass - run.worstPassAttenuationDb.p50;
        const double stopSpread = run.leastStopAttenuationDb.p50 - leastStop;
        EXPECT_LT(worstPass - run.worstPassAttenuationDb.highest, 0.5 * passSpread);
        EXPECT_LT(run.leastStopAttenuationDb.lowest - leastStop, 0.5 * stopSpread);
    }
}

TEST(WorstCase, CascadeCornersBracketTheMonteCarloExtremes) {
    const Requirements requirements = cascadeLowPass();
    const ActiveCascade cascade = roundToSeries(sallenKeyCascade(requirements), Series::E24);
    const Tolerances tolerances{0, 5, 1};
    const WorstCase corners = worstCase(cascade, requirements, tolerances);
    YieldOptions options;
    options.tolerances = tolerances;
    options.trials = 20000;
    const YieldReport run = estimateYield(cascade, requirements, options);
    const double worstPass = corners.passCorner.worstPassAttenuationDb;
    const double leastStop = corners.stopCorner.leastStopAttenuationDb;
    EXPECT_GE(worstPass, run.worstPassAttenuationDb.highest);
    EXPECT_LE(leastStop, run.leastStopAttenuationDb.lowest);
    EXPECT_LT(worstPass - run.worstPassAttenuationDb.highest, 0.5 * (worstPass - run.worstPassAttenuationDb.p50));
    EXPECT_LT(run.leastStopAttenuationDb.lowest - leastStop, 0.5 * (run.leastStopAttenuationDb.p50 - leastStop));
}

}  // namespace
}  // namespace varnel::filter
