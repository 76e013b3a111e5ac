// The chain of Sallen-Key sections: target polynomial, damped Newton solution
// of the section equations from x_i = i - 1/2, and the element values.

#include <cmath>
#include <numbers>

#include "varnel/filter/design.h"
#include "varnel/filter/approximation/hyperbolic.h"
#include "varnel/filter/classic/newton_solver.h"

namespace varnel::filter {

namespace {

// Sections of two positions from the output; an odd order's third-order
// section is the last, at the input.
std::vector<SallenKeySection> sectionsFor(int order, const ActiveOptions& options) {
    std::vector<SallenKeySection> sections;
    for (int first = 1, number = 1; first <= order; ++number) {
        SallenKeySection section;
        section.number = number;
        section.order = order - first == 2 ? 3 : 2;
        section.firstPosition = first;
        section.commonValue = options.sectionValue[number - 1];
        sections.push_back(section);
        first += section.order;
    }
    return sections;
}

NoSolution noSolutionOf(const NewtonState& state) {
    if (state.breakdown) return {NoSolutionReason::Breakdown, state.steps};
    if (state.singular) return {NoSolutionReason::SingularJacobian, state.steps};
    return {NoSolutionReason::StepLimit, state.steps};
}

bool solved(const NewtonState& state) { return !state.breakdown && !state.singular && state.steps <= kStepLimit; }

// x_i is w R_i V (equal capacitors) or w C_i V (equal resistors) in a
// low-pass, the inverse in a high-pass, V the common value of section 1.
ChainPosition positionOf(const SallenKeyChain& chain, int index, double radPerS) {
    const bool equalCapacitors = chain.equal == EqualParts::Capacitors;
    const double scale = (1 / chain.sections.front().commonValue) / radPerS;
    const double x = chain.normalizedValue[index];
    ChainPosition position;
    position.index = index;
    for (const SallenKeySection& section : chain.sections)
        if (index >= section.firstPosition) position.section = section.number;
    position.solved.kind = equalCapacitors ? PartKind::Resistor : PartKind::Capacitor;
    position.solved.value = chain.response == Response::HighPass ? scale / x : scale * x;
    position.common.kind = equalCapacitors ? PartKind::Capacitor : PartKind::Resistor;
    position.common.value = chain.sections[position.section - 1].commonValue;
    return position;
}

bool finiteAndPositive(double value) { return std::isfinite(value) && value > 0; }

// The targets are normalised to 3 dB at 1 rad/s. Chebyshev poles already
// carry the entered ripple; Butterworth ones reach the entered loss at
// |H|^2 = 1 / (1 + eps^2), that is at eps^(1/n) rad/s, so the pass-band edge
// maps there: the 3-dB frequency lies at fc eps^(-1/n) (low-pass) or
// fc eps^(1/n) (high-pass), eps = sqrt(10^(|Ap|/10) - 1).
double denormalisingHz(const Requirements& requirements, const OrderEstimate& estimate, int order) {
    if (requirements.approximation != Approximation::Butterworth) return estimate.lowPassEdgeHz;
    const double epsilon = std::sqrt(powerRatio(requirements.passAttenuationDb) - 1);
    const double shift = std::pow(epsilon, 1.0 / order);
    return requirements.response == Response::HighPass ? estimate.lowPassEdgeHz * shift
                                                       : estimate.lowPassEdgeHz / shift;
}

}  // namespace

SectionEquations sectionEquationsFor(const Requirements& requirements, int order, const ActiveOptions& options) {
    SectionEquations equations;
    equations.order = order;
    equations.response = requirements.response;
    equations.equal = options.equal;
    equations.gain = options.gain;
    const double first = options.sectionValue[0];
    for (int k = 1; k < sectionCountOf(order); ++k) equations.sectionRatio[k] = options.sectionValue[k] / first;
    equations.target =
        targetPolynomial(poleFactors(requirements.approximation, order, requirements.passAttenuationDb), order);
    return equations;
}

int sectionCountOf(int order) { return order <= 3 ? 1 : order <= 5 ? 2 : 3; }

ActiveOutcome designActiveChain(const Requirements& requirements, const OrderEstimate& estimate, int order,
                                const ActiveOptions& options) {
    if (order < kLowestActiveOrder || order > kHighestActiveOrder) return NoSolution{NoSolutionReason::Breakdown, 0};
    const SectionEquations equations = sectionEquationsFor(requirements, order, options);
    Unknowns start{};
    for (int i = 1; i <= order; ++i) start[i] = i - 0.5;
    const NewtonState state = solveNewton(equations, start);
    if (!solved(state)) return noSolutionOf(state);

    SallenKeyChain chain;
    chain.response = requirements.response;
    chain.equal = options.equal;
    chain.gain = options.gain;
    chain.edgeHz = denormalisingHz(requirements, estimate, order);
    chain.normalizedValue.assign(state.x.begin(), state.x.begin() + order + 1);
    chain.sections = sectionsFor(order, options);
    chain.newtonSteps = state.steps;
    const double radPerS = 2 * std::numbers::pi * chain.edgeHz;
    for (int i = 1; i <= order; ++i) chain.positions.push_back(positionOf(chain, i, radPerS));
    // Extreme common values can solve the normalised equations and still
    // overflow or vanish when scaled: no part could be built.
    for (const ChainPosition& position : chain.positions)
        if (!finiteAndPositive(position.solved.value) || !finiteAndPositive(position.common.value))
            return NoSolution{NoSolutionReason::Breakdown, state.steps};
    return chain;
}

}  // namespace varnel::filter
