// Every stage of a design in turn.

#include "filter/design.h"

namespace varnel::filter {

Design design(const Requirements& requirements, const DesignOptions& options) {
    Design result;
    result.requirements = requirements;
    result.estimate = estimateOrder(requirements);
    result.order = options.order > 0 ? options.order : result.estimate.order;
    result.prototype = computePrototype(requirements.approximation, result.order, requirements.passAttenuationDb);
    if (requirements.kind == FilterKind::Passive) {
        result.result = designLadder(requirements, result.estimate, result.prototype, options.passive);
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
