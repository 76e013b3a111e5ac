// Every stage of a design in turn.

#include <cmath>

#include "varnel/filter/design.h"
#include "varnel/filter/coupled_resonators.h"
#include "varnel/filter/terminated_ladder.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"

namespace varnel::filter {

bool hasClosedFormPrototype(Approximation approximation) {
    return approximation == Approximation::Butterworth || approximation == Approximation::Chebyshev;
}

namespace {

// How far the function of `scheme` is from keeping both edges: elliptic, its
// natural stop edge beyond the scheme's (in the log of the ratio); inverse
// Chebyshev, its loss at the pass edge above the scheme's.
double edgeMiss(Approximation approximation, int order, const NormalisedScheme& scheme) {
    const LowPassFunction function = approximate(approximation, order, scheme);
    if (approximation == Approximation::Elliptic) return std::log(function.naturalStopEdge / scheme.stopEdge);
    return lossDbAt(function, 1) - scheme.passLossDb;
}

// An order below the scheme's: the largest stop-band loss that keeps the
// pass-band loss and both edges. The miss grows with the stop loss; it is
// found by bisection on the loss in dB between the pass loss and the
// scheme's stop loss, to far below 0.001 dB.
double reachableStopLossDb(Approximation approximation, int order, const NormalisedScheme& scheme) {
    double low = scheme.passLossDb + 1e-3;
    double high = scheme.stopLossDb;
    NormalisedScheme trial = scheme;
    for (int step = 0; step < 60 && high - low > 1e-7; ++step) {
        trial.stopLossDb = (low + high) / 2;
        (edgeMiss(approximation, order, trial) > 0 ? high : low) = trial.stopLossDb;
    }
    return low;
}

// Approximation, synthesis and the transforms; the inverse Chebyshev stop
// band starts at the scheme's own stop edge. A chosen order below the
// estimate keeps the pass-band loss and the edges and gives up stop loss
// (the families with a stop band; the others' follows from the order).
void designSynthesisedLadder(Design& result, const PassiveOptions& options) {
    const Requirements& requirements = result.requirements;
    NormalisedScheme scheme{std::fabs(requirements.passAttenuationDb), std::fabs(requirements.stopAttenuationDb),
                            result.estimate.selectivity};
    if (hasFiniteZeros(requirements.approximation) && result.order < result.estimate.order &&
        edgeMiss(requirements.approximation, result.order, scheme) > 0) {
        scheme.stopLossDb = reachableStopLossDb(requirements.approximation, result.order, scheme);
        result.reachedStopLossDb = scheme.stopLossDb;
    }
    result.function = approximate(requirements.approximation, result.order, scheme);
    result.prototype.approximation = requirements.approximation;
    const Ladder normalised = synthesizeLadder(result.function, options.form);
    result.result = transformedLadder(normalised, requirements.response, result.estimate, options.sourceOhm);
}

// Some inverse Chebyshev functions (odd orders from 7 on) have no ladder of
// positive elements; an estimated order then gives way to the next that has
// one, which the design says in orderRaisedFrom. A chosen order is kept.
void designLowestPositiveLadder(Design& result, const DesignOptions& options) {
    const int estimated = result.order;
    for (;;) {
        try {
            designSynthesisedLadder(result, options.passive);
            if (result.order != estimated) result.orderRaisedFrom = estimated;
            return;
        } catch (const SynthesisError&) {
            const bool mayRise = options.order == 0 &&
                                 result.requirements.approximation == Approximation::InverseChebyshev &&
                                 result.order < kHighestFunctionOrder;
            if (!mayRise) {
                result.order = estimated;
                throw;
            }
            ++result.order;
        }
    }
}

}  // namespace

Design design(const Requirements& requirements, const DesignOptions& options) {
    Design result;
    result.requirements = requirements;
    result.estimate = estimateOrder(requirements);
    result.order = options.order > 0 ? options.order : result.estimate.order;
    const bool passive = requirements.kind == FilterKind::Passive;
    const bool coupled = passive && options.passive.coupling != Coupling::None;
    const double askedLoad = options.passive.loadOhm;
    if (coupled && askedLoad > 0 && askedLoad != options.passive.sourceOhm)
        throw LoadError("coupled resonators end in a load equal to the source");
    if (passive && !hasClosedFormPrototype(requirements.approximation)) {
        designLowestPositiveLadder(result, options);
    } else if (passive) {
        result.prototype = computePrototype(requirements.approximation, result.order, requirements.passAttenuationDb);
        result.result = designLadder(requirements, result.estimate, result.prototype, options.passive);
    }
    if (passive) {
        if (askedLoad > 0 && !coupled && !endsInLoad(result, askedLoad)) designTerminatedLadder(result, options);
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
