// The doubly terminated LC ladder: the load from the prototype's load term,
// Butterworth values moved from 3 dB to the entered pass-band loss, and
// every element denormalised with the source impedance and the band edges.

#include <cmath>
#include <numbers>

#include "varnel/filter/design.h"

namespace varnel::filter {

namespace {

// The T ladder starts with a series arm, the Pi ladder with a shunt arm.
Arm armOf(LadderForm form, int index) {
    const bool odd = index % 2 == 1;
    return (form == LadderForm::T) == odd ? Arm::Series : Arm::Shunt;
}

// g[n+1] is a resistance behind a shunt capacitor (T) and a conductance
// behind a series inductor (Pi).
double loadOhm(const Prototype& prototype, const PassiveOptions& options) {
    if (prototype.approximation != Approximation::Chebyshev) return options.sourceOhm;
    const double term = prototype.g[prototype.order() + 1];
    return options.form == LadderForm::Pi ? options.sourceOhm / term : options.sourceOhm * term;
}

// Scaling every element by eps^(1/n) moves the edge of |H|^2 =
// 1 / (1 + eps^2 w^2n) from 3 dB to 10 log(1 + eps^2).
std::vector<double> adaptedValues(const Prototype& prototype, const OrderEstimate& estimate) {
    std::vector<double> g = prototype.g;
    if (prototype.approximation != Approximation::Butterworth) return g;
    const int n = prototype.order();
    const double epsilon = std::sqrt(estimate.passPowerRatio - 1);
    const double factor = std::exp((1.0 / n) * std::log(epsilon));
    for (int i = 1; i <= n; ++i) g[i] *= factor;
    return g;
}

// Low-pass: series inductors and shunt capacitors; the high-pass
// transformation swaps the kinds and inverts the prototype value.
LadderElement singleElement(Response response, Arm arm, double g, double sourceOhm, double edgeRadPerS) {
    const bool lowPass = response == Response::LowPass;
    const bool inductor = lowPass == (arm == Arm::Series);
    const double scale = inductor ? sourceOhm / edgeRadPerS : (1 / sourceOhm) / edgeRadPerS;
    const double value = lowPass ? g * scale : scale / g;
    LadderElement element;
    element.arm = arm;
    element.kind = inductor ? LadderElementKind::Inductor : LadderElementKind::Capacitor;
    (inductor ? element.inductanceHenry : element.capacitanceFarad) = value;
    return element;
}

// Every resonator is tuned to the centre: L C w0^2 = 1. The band-pass has
// series resonators in its series arms, the band-reject parallel ones.
LadderElement resonator(Response response, Arm arm, double g, double rin, double centreSquared, double band) {
    LadderElement element;
    element.arm = arm;
    const bool series = arm == Arm::Series;
    if (response == Response::BandPass) {
        element.kind = series ? LadderElementKind::SeriesResonator : LadderElementKind::ParallelResonator;
        element.inductanceHenry = series ? g * rin / band : rin * band / (g * centreSquared);
        element.capacitanceFarad = series ? band / (g * rin * centreSquared) : g / (rin * band);
    } else {
        element.kind = series ? LadderElementKind::ParallelResonator : LadderElementKind::SeriesResonator;
        element.inductanceHenry = series ? g * rin * band / centreSquared : rin / (band * g);
        element.capacitanceFarad = series ? 1 / (g * rin * band) : g * band / (rin * centreSquared);
    }
    return element;
}

bool finiteAndPositive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

Ladder designLadder(const Requirements& requirements, const OrderEstimate& estimate, const Prototype& prototype,
                    const PassiveOptions& options) {
    Ladder ladder;
    ladder.response = requirements.response;
    ladder.form = options.form;
    ladder.sourceOhm = options.sourceOhm;
    ladder.loadOhm = loadOhm(prototype, options);
    const std::vector<double> g = adaptedValues(prototype, estimate);
    const double radPerHz = 2 * std::numbers::pi;
    const double rin = options.sourceOhm;
    for (int i = 1; i <= prototype.order(); ++i) {
        const Arm arm = armOf(options.form, i);
        LadderElement element;
        if (requirements.response == Response::LowPass || requirements.response == Response::HighPass) {
            element = singleElement(requirements.response, arm, g[i], rin, radPerHz * estimate.lowPassEdgeHz);
        } else {
            const double centreSquared = estimate.centreHzSquared * radPerHz * radPerHz;
            element = resonator(requirements.response, arm, g[i], rin, centreSquared, radPerHz * estimate.bandwidthHz);
        }
        element.index = i;
        ladder.elements.push_back(element);
    }
    return ladder;
}

bool isRealisable(const Ladder& ladder) {
    if (!finiteAndPositive(ladder.sourceOhm) || !finiteAndPositive(ladder.loadOhm)) return false;
    for (const LadderElement& element : ladder.elements) {
        const bool hasInductor = element.kind != LadderElementKind::Capacitor;
        const bool hasCapacitor = element.kind != LadderElementKind::Inductor;
        if (hasInductor && !finiteAndPositive(element.inductanceHenry)) return false;
        if (hasCapacitor && !finiteAndPositive(element.capacitanceFarad)) return false;
    }
    return true;
}

}  // namespace varnel::filter
