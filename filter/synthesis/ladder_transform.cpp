// The frequency transforms and denormalisation of a synthesised low-pass
// ladder, piece by piece: with R the source resistance, w_c the edge, w0 the
// centre and B the bandwidth (rad/s),
//   low-pass   s -> s / w_c:               L -> L R / w_c, C -> C / (R w_c)
//   high-pass  s -> w_c / s:               L -> capacitor, C -> inductor
//   band-pass  s -> (s^2 + w0^2) / (B s):  L -> series LC, C -> parallel LC
//   band-reject s -> B s / (s^2 + w0^2):   L -> parallel LC, C -> series LC
// An arm that was an L and a C together (a resonant arm of a function with
// finite zeros) keeps its joining: two resonators in parallel (series arm)
// or in series (shunt arm).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "varnel/filter/design.h"

namespace varnel::filter {

namespace {

struct Transform {
    Response response = Response::LowPass;
    double ohm = 1;
    double edge = 1;           // w_c, rad/s
    double centreSquared = 1;  // w0^2
    double band = 1;           // B, rad/s
};

LadderElement piece(LadderElementKind kind, double inductance, double capacitance) {
    LadderElement element;
    element.kind = kind;
    element.inductanceHenry = inductance;
    element.capacitanceFarad = capacitance;
    return element;
}

// The image of a normalised inductor l (impedance s l).
LadderElement fromInductor(double l, const Transform& t) {
    const double r = t.ohm;
    switch (t.response) {
        case Response::LowPass: return piece(LadderElementKind::Inductor, l * r / t.edge, 0);
        case Response::HighPass: return piece(LadderElementKind::Capacitor, 0, 1 / (r * t.edge * l));
        case Response::BandPass:
            return piece(LadderElementKind::SeriesResonator, l * r / t.band, t.band / (l * r * t.centreSquared));
        case Response::BandReject:
            return piece(LadderElementKind::ParallelResonator, l * r * t.band / t.centreSquared, 1 / (l * r * t.band));
    }
    return {};
}

// The image of a normalised capacitor c (admittance s c).
LadderElement fromCapacitor(double c, const Transform& t) {
    const double r = t.ohm;
    switch (t.response) {
        case Response::LowPass: return piece(LadderElementKind::Capacitor, 0, c / (r * t.edge));
        case Response::HighPass: return piece(LadderElementKind::Inductor, r / (t.edge * c), 0);
        case Response::BandPass:
            return piece(LadderElementKind::ParallelResonator, r * t.band / (c * t.centreSquared), c / (r * t.band));
        case Response::BandReject:
            return piece(LadderElementKind::SeriesResonator, r / (t.band * c), c * t.band / (r * t.centreSquared));
    }
    return {};
}

// An LC pair (series or parallel) whose pieces transform into one resonator
// each: for low- and high-pass the pair stays one piece of the same kind.
void addPair(const LadderElement& source, const Transform& t, Ladder& ladder) {
    LadderElement fromL = fromInductor(source.inductanceHenry, t);
    LadderElement fromC = fromCapacitor(source.capacitanceFarad, t);
    const bool parallel = source.kind == LadderElementKind::ParallelResonator;
    std::vector<LadderElement> pieces;
    if (t.response == Response::LowPass || t.response == Response::HighPass) {
        LadderElement pair = piece(source.kind, fromL.inductanceHenry + fromC.inductanceHenry,
                                   fromL.capacitanceFarad + fromC.capacitanceFarad);
        pieces.push_back(pair);
    } else {
        fromL.joining = fromC.joining = parallel ? Joining::Parallel : Joining::Series;
        pieces = {fromL, fromC};
    }
    for (LadderElement& p : pieces) {
        p.index = source.index;
        p.arm = source.arm;
        ladder.elements.push_back(p);
    }
}

double transformedZeroHz(double zero, double sign, Response response, const OrderEstimate& estimate) {
    const double f0Squared = estimate.centreHzSquared;
    const double b = estimate.bandwidthHz;
    switch (response) {
        case Response::LowPass: return zero * estimate.lowPassEdgeHz;
        case Response::HighPass: return estimate.lowPassEdgeHz / zero;
        case Response::BandPass: return (sign * b * zero + std::sqrt(b * b * zero * zero + 4 * f0Squared)) / 2;
        case Response::BandReject: return (sign * b + std::sqrt(b * b + 4 * zero * zero * f0Squared)) / (2 * zero);
    }
    return 0;
}

}  // namespace

Ladder transformedLadder(const Ladder& normalised, Response response, const OrderEstimate& estimate,
                         double sourceOhm) {
    const double radPerHz = 2 * std::numbers::pi;
    Transform t;
    t.response = response;
    t.ohm = sourceOhm;
    t.edge = radPerHz * estimate.lowPassEdgeHz;
    t.centreSquared = radPerHz * radPerHz * estimate.centreHzSquared;
    t.band = radPerHz * estimate.bandwidthHz;
    Ladder ladder;
    ladder.response = response;
    ladder.form = normalised.form;
    ladder.sourceOhm = sourceOhm;
    ladder.loadOhm = normalised.loadOhm * sourceOhm;
    for (const LadderElement& element : normalised.elements) {
        if (element.kind == LadderElementKind::Inductor || element.kind == LadderElementKind::Capacitor) {
            LadderElement image = element.kind == LadderElementKind::Inductor
                                      ? fromInductor(element.inductanceHenry, t)
                                      : fromCapacitor(element.capacitanceFarad, t);
            image.index = element.index;
            image.arm = element.arm;
            ladder.elements.push_back(image);
        } else {
            addPair(element, t, ladder);
        }
    }
    return ladder;
}

std::vector<double> transmissionZerosHz(const LowPassFunction& function, Response response,
                                        const OrderEstimate& estimate) {
    std::vector<double> zeros;
    const bool band = response == Response::BandPass || response == Response::BandReject;
    for (const double zero : function.zeroRadPerS) {
        zeros.push_back(transformedZeroHz(zero, 1, response, estimate));
        if (band) zeros.push_back(transformedZeroHz(zero, -1, response, estimate));
    }
    std::sort(zeros.begin(), zeros.end());
    return zeros;
}

}  // namespace varnel::filter
