#pragma once
// Narrow-band band-pass filters of coupled resonators: n identical parallel
// LC resonators, every one with the same inductance, coupled to each other by
// series capacitors (top-C) or series inductors (top-L) and to the source and
// load by a series capacitor each.
//
// The values come from the low-pass prototype g0, g1 .. gn, g(n+1) (g(n+1) a
// resistance behind a shunt capacitor gn, a conductance behind a series
// inductor gn) by Dishal's and Cohn's method: with the fractional bandwidth
// w = (f3 - f2) / f0 and f0 = sqrt(f2 f3),
//   coupling coefficient  k(i,i+1) = w / sqrt(g(i) g(i+1)),
//   external Q            Qe(in) = g0 g1 / w,  Qe(out) = g(n) g(n+1) / w.
// (M. Dishal, "Alignment and adjustment of synchronously tuned multiple-
// resonant-circuit filters", Proc. IRE 1951; S. B. Cohn, "Direct-coupled-
// resonator filters", Proc. IRE 1957; Matthaei, Young and Jones, ch. 8.)
// Every coupling element is an admittance inverter J = k b at f0 (b = w0 C,
// the resonators' susceptance slope) flanked by its own negative: a top-C
// capacitor Ck is the inverter with -Ck across the resonators on both sides,
// which their capacitors absorb (C(i) = C0 - C(i-1,i) - C(i,i+1)); a top-L
// inductor Lk adds 1 / (w0^2 Lk) to them instead. The end capacitor turns
// the termination R into the parallel resistance Qe w0 L the resonator needs
// (series-to-parallel at f0: R (1 + Qs^2) with Qs = 1 / (w0 C R)), and its
// parallel part is absorbed as well.
//
// Every inverter and end match is exact at f0 only. The response of the
// final values is therefore computed and the capacitors (and coupling
// inductors) are corrected by a damped least-squares fit to the ideal
// band-pass response of the same order (see correctCoupledLadder), the
// resonator inductors staying at their chosen value.
#include <stdexcept>
#include <string>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

// A scheme or a choice that coupled resonators cannot make: the message says
// which value to change.
class CouplingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// g: g0 .. g(n+1) as above, n >= 1.
CouplingCoefficients couplingCoefficients(const std::vector<double>& g, double fractionalBandwidth);

struct CoupledResonatorRequest {
    Coupling coupling = Coupling::TopCapacitor;
    double centreHz = 0;
    double fractionalBandwidth = 0;
    double resonatorHenry = 0;  // 0: defaultResonatorHenry
    double sourceOhm = 50;
    double loadOhm = 50;
};

// The inductance chosen when none is asked for: w0 L = R, the larger
// termination, so that the resonators' impedance level is the terminations';
// raised where the smaller external Q would leave Qe w0 L below 2 R, which
// the end capacitors could not match.
double defaultResonatorHenry(double centreHz, double ohm, double leastExternalQ);

// The uncorrected values, as a ladder from the source: series arm 1 the
// input capacitor, then shunt parallel resonators (the same inductance each)
// and series coupling elements in turn, series arm 2n + 1 the output
// capacitor. Throws CouplingError when an end cannot be matched (the
// termination above Qe w0 L) or a resonator capacitor would not be positive.
Ladder coupledLadder(const std::vector<double>& g, const CoupledResonatorRequest& request);

struct CorrectionResult {
    Ladder ladder;
    int steps = 0;
    double rmsErrorBeforeDb = 0;  // against the ideal response at the fitting frequencies
    double rmsErrorAfterDb = 0;
};

// Fits every value of `start` but the resonator inductors to the response of
// `ideal` (the band-pass ladder of the same function) at frequencies over the
// pass band, weighted most, and the transition bands up to the stop edges of
// `requirements`.
CorrectionResult correctCoupledLadder(const Ladder& start, const Ladder& ideal, const Requirements& requirements);

// The whole stage for a band-pass design whose ideal ladder is already in
// `result` (order, estimate, prototype or function set): prototypes of the
// scheme's pass-band loss less a growing margin, each built, corrected and
// checked, until one meets the scheme; otherwise the one that misses it
// least, with by how much in result.coupled. Throws CouplingError.
void designCoupledResonators(Design& result, const PassiveOptions& options);

}  // namespace varnel::filter
