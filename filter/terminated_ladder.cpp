// Ladders for the load asked for: the equal-termination form of even
// orders and the flat factor of unequal terminations, then the synthesis.

#include "varnel/filter/terminated_ladder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "varnel/filter/approximation/termination_forms.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"

namespace varnel::filter {

namespace {

std::string ohmText(double ohm) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g ohm", ohm);
    return text;
}

bool takesDcForm(Approximation approximation, int order) {
    return order % 2 == 0 && (approximation == Approximation::Chebyshev || approximation == Approximation::Elliptic);
}

// The changed function of one order; `scheme` holds the losses less the
// mismatch loss.
LowPassFunction terminatedFunction(Approximation approximation, int order, const NormalisedScheme& scheme,
                                   double ratio, LadderForm form) {
    LowPassFunction function = approximate(approximation, order, scheme);
    if (takesDcForm(approximation, order)) function = withReflectionZeroAtDc(function);
    if (ratio == 1) return function;
    // T ladder: Rout / Rin = (1 + rho(0)) / (1 - rho(0)); Pi ladder: its inverse.
    const bool positive = (form == LadderForm::T) == (ratio > 1);
    auto flat = withFlatTransmission(function, 2 * std::sqrt(ratio) / (1 + ratio), positive);
    if (!flat)
        throw LoadError(std::string("an even-order ") + (form == LadderForm::T ? "T ladder ends in a load of at least"
                                                                                : "Pi ladder ends in a load of at most") +
                        " its source resistance; choose the " + (form == LadderForm::T ? "Pi" : "T") +
                        " ladder or an odd order");
    return *flat;
}

// Whether the changed function still meets the scheme (losses in positive
// dB, the mismatch included in the function's own loss).
bool meetsScheme(const LowPassFunction& function, double passDb, double stopDb, double selectivity) {
    switch (function.approximation) {
        case Approximation::Elliptic: return function.naturalStopEdge <= selectivity * (1 + 1e-12);
        case Approximation::InverseChebyshev: return lossDbAt(function, 1) <= passDb + 1e-9;
        default: return lossDbAt(function, selectivity) >= stopDb - 1e-9;
    }
}

// A chosen elliptic order: the largest stop-band loss (less the mismatch)
// whose changed function begins its stop band by the stop edge, by
// bisection as for the plain function (design.cpp).
double reachableStopLossDb(int order, NormalisedScheme scheme, double ratio, LadderForm form) {
    double low = scheme.passLossDb + 1e-3;
    double high = scheme.stopLossDb;
    const double edge = scheme.stopEdge;
    for (int step = 0; step < 60 && high - low > 1e-7; ++step) {
        scheme.stopLossDb = (low + high) / 2;
        const LowPassFunction trial = terminatedFunction(Approximation::Elliptic, order, scheme, ratio, form);
        (trial.naturalStopEdge > edge ? high : low) = scheme.stopLossDb;
    }
    return low;
}

}  // namespace

double mismatchLossDb(double loadOverSource) {
    const double r = loadOverSource;
    return 10 * std::log1p((r - 1) * (r - 1) / (4 * r)) / std::log(10.0);
}

bool endsInLoad(const Design& design, double askedOhm) {
    const auto* ladder = std::get_if<Ladder>(&design.result);
    return ladder && std::fabs(ladder->loadOhm / askedOhm - 1) <= 1e-9;
}

void designTerminatedLadder(Design& result, const DesignOptions& options) {
    const PassiveOptions& passive = options.passive;
    const Requirements& requirements = result.requirements;
    const double ratio = passive.loadOhm / passive.sourceOhm;
    LoadTermination termination;
    termination.askedLoadOhm = passive.loadOhm;
    termination.mismatchLossDb = ratio == 1 ? 0 : mismatchLossDb(ratio);
    const double passDb = std::fabs(requirements.passAttenuationDb);
    const double stopDb = std::fabs(requirements.stopAttenuationDb);
    if (termination.mismatchLossDb >= 0.999 * passDb)
        throw LoadError("a load of " + ohmText(passive.loadOhm) + " behind a source of " +
                        ohmText(passive.sourceOhm) + " loses " + std::to_string(termination.mismatchLossDb) +
                        " dB by mismatch, more than the pass-band loss allows");
    NormalisedScheme scheme{passDb - termination.mismatchLossDb, stopDb - termination.mismatchLossDb,
                            result.estimate.selectivity};
    const bool chosen = options.order > 0;
    result.reachedStopLossDb.reset();
    const int firstOrder = result.order;
    int order = firstOrder;
    for (;;) {
        LowPassFunction function = terminatedFunction(requirements.approximation, order, scheme, ratio, passive.form);
        const bool meets = meetsScheme(function, passDb, stopDb, scheme.stopEdge);
        if (!meets && !chosen && order < kHighestFunctionOrder) {
            ++order;
            continue;
        }
        if (!meets && chosen && requirements.approximation == Approximation::Elliptic) {
            scheme.stopLossDb = reachableStopLossDb(order, scheme, ratio, passive.form);
            result.reachedStopLossDb = scheme.stopLossDb + termination.mismatchLossDb;
            function = terminatedFunction(requirements.approximation, order, scheme, ratio, passive.form);
        }
        Ladder normalised;
        try {
            normalised = synthesizeLadder(function, passive.form);
        } catch (const SynthesisError&) {
            if (chosen || order >= kHighestFunctionOrder) throw;
            ++order;
            continue;
        }
        if (std::fabs(normalised.loadOhm / ratio - 1) > 1e-6)
            throw SynthesisError("a load of " + ohmText(normalised.loadOhm * passive.sourceOhm) +
                                 " instead of the one asked for");
        Ladder ladder = transformedLadder(normalised, requirements.response, result.estimate, passive.sourceOhm);
        ladder.loadOhm = passive.loadOhm;
        termination.reflectionZeroAtDc = takesDcForm(requirements.approximation, order);
        if (order != firstOrder) termination.orderRaisedFrom = firstOrder;
        result.order = order;
        result.function = function;
        result.prototype = Prototype{requirements.approximation, {}};
        result.result = ladder;
        result.termination = termination;
        return;
    }
}

}  // namespace varnel::filter
