// Every stage of a design in turn.

#include <cmath>

#include "filter/design.h"
#include "filter/coupled_resonators.h"
#include "filter/ladder_synthesis.h"

namespace varnel::filter {

bool hasClosedFormPrototype(Approximation approximation) {
    return approximation == Approximation::Butterworth || approximation == Approximation::Chebyshev;
}

namespace {

// Approximation, synthesis and the transforms; the inverse Chebyshev stop
// band starts at the scheme's own stop edge.
void designSynthesisedLadder(Design& result, const PassiveOptions& options) {
    const Requirements& requirements = result.requirements;
    const NormalisedScheme scheme{std::fabs(requirements.passAttenuationDb),
                                  std::fabs(requirements.stopAttenuationDb), result.estimate.selectivity};
    result.function = approximate(requirements.approximation, result.order, scheme);
    result.prototype.approximation = requirements.approximation;
    const Ladder normalised = synthesizeLadder(result.function, options.form);
    result.result = transformedLadder(normalised, requirements.response, result.estimate, options.sourceOhm);
}

}  // namespace

Design design(const Requirements& requirements, const DesignOptions& options) {
    Design result;
    result.requirements = requirements;
    result.estimate = estimateOrder(requirements);
    result.order = options.order > 0 ? options.order : result.estimate.order;
    const bool coupled = requirements.kind == FilterKind::Passive && options.passive.coupling != Coupling::None;
    if (requirements.kind == FilterKind::Passive && !hasClosedFormPrototype(requirements.approximation)) {
        designSynthesisedLadder(result, options.passive);
        if (coupled) designCoupledResonators(result, options.passive);
        return result;
    }
    result.prototype = computePrototype(requirements.approximation, result.order, requirements.passAttenuationDb);
    if (requirements.kind == FilterKind::Passive) {
        result.result = designLadder(requirements, result.estimate, result.prototype, options.passive);
        if (coupled) designCoupledResonators(result, options.passive);
    } else {
        const ActiveOutcome outcome = designActiveChain(requirements, result.estimate, result.order, options.active);
        if (const auto* chain = std::get_if<SallenKeyChain>(&outcome))
            result.result = *chain;
        else
            result.result = std::get<NoSolution>(outcome);
    }
    return result;
}

}  // namespace varnel::filter
