// The circuit and capacitor of every section: the automatic choice takes a
// one-op-amp circuit wherever one realises the target with its resistors in
// 1 kOhm .. 1 MOhm, and leaves a resistor out of range only where no
// capacitor of the series brings it in; an asked circuit is built in every
// section it can realise, the others are listed with the circuit they got.
// "Can realise" is found here by trying every capacitor of the series on
// each circuit and reading back the realised w0, Q and gain from the
// circuit's coefficients, independently of the choice's own rules.
#include "varnel/filter/active/section_choice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/filter/schemes.h"
#include "varnel/filter/active/active_cascade.h"

namespace varnel::filter {
namespace {

using namespace testing;
using Topology = SectionTopology;

constexpr auto IC = Approximation::InverseChebyshev;
constexpr auto E = Approximation::Elliptic;
constexpr auto Be = Approximation::Bessel;
constexpr auto L = Approximation::Legendre;

bool near(double got, double want) { return std::abs(got - want) <= 1e-6 * std::abs(want); }

// Whether `topology` with capacitor `farad` gives positive, finite parts
// whose coefficients realise the target, with every resistor in range.
bool realisesInRange(const SectionTarget& target, Topology topology, double farad, Series series) {
    // The multiple-feedback band-pass gives K < 2 Q^2; beyond Q^2 its resistor
    // to ground, Q / (w0 C (2 Q^2 - K)), makes the gain hang on its tolerance.
    if (topology == Topology::MultipleFeedback && target.shape == SectionShape::BandPass &&
        target.gain > 1.001 * target.q * target.q)
        return false;
    const ActiveSection section = designSection(target, topology, farad, series);
    for (const SectionPart& part : section.parts) {
        if (!(std::isfinite(part.value) && part.value > 0)) return false;
        if (part.kind == PartKind::Resistor && (part.value < 1e3 || part.value > 1e6)) return false;
    }
    const SectionTarget got = realisedTarget(section);
    return near(got.poleRadPerS, target.poleRadPerS) && (isFirstOrder(target.shape) || near(got.q, target.q)) &&
           near(got.gain, target.gain) &&
           (target.shape != SectionShape::Notch || near(got.zeroRadPerS, target.zeroRadPerS));
}

bool anyCapacitorRealises(const SectionTarget& target, Topology topology, Series series) {
    for (double decade = 1e-12; decade < 1e-3; decade *= 10)
        for (const double mantissa : seriesValues(series))
            if (realisesInRange(target, topology, mantissa * decade, series)) return true;
    return false;
}

// The one-op-amp circuits within the Q up to which the automatic choice
// takes them (section_choice.h: their sensitivity grows as Q^2).
std::vector<Topology> simplerCircuits(const SectionTarget& target) {
    std::vector<Topology> circuits;
    if (target.q <= 2) circuits.push_back(Topology::SallenKeyUnity);
    if (target.q <= 10) circuits.push_back(Topology::MultipleFeedback);
    return circuits;
}

struct Band {
    Response response;
    std::array<double, 4> edgeHz;
};

const Band kBands[] = {{LP, {1e3, 2e3, 0, 0}},
                       {HP, {1e3, 2e3, 0, 0}},
                       {BP, {500, 900, 1100, 2000}},
                       {BP, {150, 300, 3.4e3, 8e3}},
                       {BR, {500, 900, 1100, 2000}}};

TEST(SectionChoice, AutomaticChoiceKeepsResistorsInRangeAndTakesNoBiquadWhereOneOpAmpDoes) {
    for (const Approximation family : {B, C, IC, E, Be, L}) {
        for (const Band& band : kBands) {
            const Requirements requirements = scheme(A, family, band.response, -1, -40, band.edgeHz);
            const OrderEstimate estimate = estimateOrder(requirements);
            for (int order = 2; order <= 10; ++order) {
                const ActiveCascade cascade = designCascade(requirements, estimate, order, {});
                for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
                    const ActiveSection& section = cascade.sections[k];
                    SCOPED_TRACE(::testing::Message() << static_cast<int>(family) << " response "
                                                      << static_cast<int>(band.response) << " order " << order
                                                      << " section " << k + 1 << " Q " << section.target.q);
                    if (!resistorsInRange(section)) {
                        EXPECT_FALSE(anyCapacitorRealises(section.target, section.topology, Series::E6));
                        for (const Topology simpler : simplerCircuits(section.target))
                            EXPECT_FALSE(anyCapacitorRealises(section.target, simpler, Series::E6));
                    }
                    if (section.topology == Topology::TowThomas) {
                        for (const Topology simpler : simplerCircuits(section.target)) {
                            EXPECT_FALSE(anyCapacitorRealises(section.target, simpler, Series::E6))
                                << static_cast<int>(simpler);
                        }
                    }
                }
            }
        }
    }
}

// The fifth-order Bessel low-pass: an RC and two unity-gain Sallen-Keys (Q
// 0.56 and 0.92), not three-op-amp biquads.
TEST(SectionChoice, BesselLowPassTakesSallenKeys) {
    const Requirements requirements = scheme(A, Be, LP, -3, -40, {1e3, 10e3, 0, 0});
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), 5, {});
    ASSERT_EQ(cascade.sections.size(), 3u);
    EXPECT_EQ(cascade.sections[0].topology, Topology::FirstOrderRc);
    EXPECT_EQ(cascade.sections[1].topology, Topology::SallenKeyUnity);
    EXPECT_EQ(cascade.sections[2].topology, Topology::SallenKeyUnity);
}

// With an asked circuit, every section is that circuit or is listed, with a
// reason, as built otherwise; and a listed section is one the asked circuit
// truly cannot realise with any capacitor.
TEST(SectionChoice, AskedCircuitIsBuiltOrTheSubstitutionIsListed) {
    const struct {
        TopologyChoice choice;
        Topology circuit;
    } asked[] = {{TopologyChoice::SallenKey, Topology::SallenKeyUnity},
                 {TopologyChoice::MultipleFeedback, Topology::MultipleFeedback},
                 {TopologyChoice::Biquad, Topology::TowThomas}};
    for (const auto& a : asked) {
        for (const Approximation family : {C, E}) {
            for (const Band& band : kBands) {
                const Requirements requirements = scheme(A, family, band.response, -1, -40, band.edgeHz);
                const OrderEstimate estimate = estimateOrder(requirements);
                CascadeOptions options;
                options.topology = a.choice;
                const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order, options);
                std::size_t listed = 0;
                for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
                    const ActiveSection& section = cascade.sections[k];
                    SCOPED_TRACE(::testing::Message() << static_cast<int>(a.circuit) << " " << static_cast<int>(family)
                                                      << " response " << static_cast<int>(band.response) << " section "
                                                      << k + 1);
                    if (section.topology == a.circuit || isFirstOrder(section.target.shape)) continue;
                    ASSERT_LT(listed, cascade.substitutions.size());
                    const TopologySubstitution& s = cascade.substitutions[listed++];
                    EXPECT_EQ(s.section, static_cast<int>(k) + 1);
                    EXPECT_EQ(s.asked, a.circuit);
                    EXPECT_EQ(s.built, section.topology);
                    EXPECT_FALSE(s.reason.empty());
                    EXPECT_FALSE(anyCapacitorRealises(section.target, a.circuit, Series::E6));
                }
                EXPECT_EQ(listed, cascade.substitutions.size());
            }
        }
    }
}

}  // namespace
}  // namespace varnel::filter
