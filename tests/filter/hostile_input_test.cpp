// The library's public functions under hostile arguments: undefined,
// infinite, zero, negative and the extreme doubles for every number a
// caller gives. Each call either refuses (std::invalid_argument, or the
// SynthesisError of a function without a ladder) or returns finite numbers;
// nothing else escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The values are NaN, both infinities, zero, a negative value, the smallest subnormal, a tiny
// value, a huge value, and one just under the largest double.
constexpr double kHostile[] = {kNaN, kInf, -kInf, 0.0, -1.0, 5e-324, 1e-300, 1e300, 1.7e308};

bool finite(std::complex<double> value) { return std::isfinite(value.real()) && std::isfinite(value.imag()); }

// Only finiteness is checked here, not pole placement or the loss at the edge.
void expectFiniteFunction(const LowPassFunction& function, const std::string& where) {
    for (const auto& pole : function.poles) EXPECT_TRUE(finite(pole)) << where;
    for (const double zero : function.zeroRadPerS) EXPECT_TRUE(std::isfinite(zero)) << where;
    EXPECT_TRUE(std::isfinite(function.gain)) << where;
}

// Calls `call`, which may refuse; false when it did.
template <class Call>
bool accepted(Call call) {
    // Any exception other than the two refusals propagates and fails the test, so this helper is
    // what enforces "nothing else escapes".
    try {
        call();
        return true;
    } catch (const std::invalid_argument&) {
    } catch (const SynthesisError&) {
    }
    return false;
}

// This covers six families, nine hostile values and three fields, each at order 5.
TEST(HostileInputs, ApproximationsRefuseOrGiveFiniteFunctions) {
    const Approximation families[] = {Approximation::Butterworth, Approximation::Chebyshev,
                                      Approximation::InverseChebyshev, Approximation::Elliptic,
                                      Approximation::Bessel, Approximation::Legendre};
    for (const Approximation family : families)
        for (const double hostile : kHostile)
            for (int field = 0; field < 3; ++field) {
                // The scheme has a 1 dB pass loss, a 40 dB stop loss and a stop edge of 2. Exactly
                // one field is replaced per run, so a failure names a single input.
                NormalisedScheme scheme{1, 40, 2};
                (field == 0 ? scheme.passLossDb : field == 1 ? scheme.stopLossDb : scheme.stopEdge) = hostile;
                std::ostringstream where;
                where << "family " << static_cast<int>(family) << " field " << field << " value " << hostile;
                // function is assigned only if approximate returns, so a refusal leaves it
                // unchecked.
                LowPassFunction function;
                if (accepted([&] { function = approximate(family, 5, scheme); }))
                    expectFiniteFunction(function, where.str());
            }
}

// Fields 0–3 are pass loss, stop loss and the two low-pass edges, hit in turn for the passive and
// active kinds.
TEST(HostileInputs, DesignsRefuseOrGiveFiniteElementsAndChecks) {
    for (const FilterKind kind : {P, A})
        for (const double hostile : kHostile)
            for (int field = 0; field < 4; ++field) {
                Requirements requirements = scheme(kind, C, LP, -1, -40, {1e3, 2e3, 0, 0});
                // The pointer table lets the loop index choose which member of the fresh
                // Requirements to overwrite.
                double* fields[] = {&requirements.passAttenuationDb, &requirements.stopAttenuationDb,
                                    &requirements.edgeHz[0], &requirements.edgeHz[1]};
                *fields[field] = hostile;
                std::ostringstream where;
                where << (kind == P ? "passive" : "active") << " field " << field << " value " << hostile;
                OrderEstimate estimate;
                // The design and cascade calls below both need this estimate, so a refused
                // estimate ends the run.
                if (!accepted([&] { estimate = estimateOrder(requirements); })) continue;
                EXPECT_TRUE(estimate.order >= 1) << where.str();
                DesignOptions options;
                // A fixed order of 4 keeps the design from being driven by whatever order the
                // hostile input made the estimator choose.
                options.order = 4;
                Design made;
                if (accepted([&] { made = design(requirements, options); }))
                    if (const auto* ladder = std::get_if<Ladder>(&made.result); ladder && isRealisable(*ladder)) {
                        const SchemeCheck check = checkScheme(*ladder, requirements);
                        // A check either was computed or reports a failure; it never reports a
                        // pass it did not compute.
                        EXPECT_TRUE(isComputed(check) || !check.passes) << where.str();
                    }
                if (kind != A) continue;
                Requirements cascadeRequirements = requirements;
                // The cascade is designed for an elliptic function while reusing the estimate
                // taken from the Chebyshev requirements.
                cascadeRequirements.approximation = Approximation::Elliptic;
                ActiveCascade cascade;
                if (accepted([&] { cascade = designCascade(cascadeRequirements, estimate, 4, CascadeOptions{}); })) {
                    EXPECT_TRUE(std::isfinite(cascade.referenceGain)) << where.str();
                    for (const ActiveSection& section : cascade.sections)
                        for (const SectionPart& part : section.parts)
                            EXPECT_TRUE(std::isfinite(part.value) && part.value > 0) << where.str() << " " << part.name;
                }
            }
}

// The requirements are valid, so only the starting capacitor is hostile: a subnormal, a tiny and a
// huge value must each be refused.
TEST(HostileInputs, CascadesRefuseAStartingCapacitorTheirResistorsCannotFollow) {
    const Requirements requirements = scheme(A, C, LP, -1, -40, {1e3, 2e3, 0, 0});
    for (const double capacitor : {5e-324, 1e-300, 1e300}) {
        CascadeOptions options;
        options.capacitorFarad = capacitor;
        EXPECT_THROW((void)designCascade(requirements, estimateOrder(requirements), 4, options), std::invalid_argument)
            << capacitor;
    }
}

}  // namespace
}  // namespace varnel::filter
