#pragma once
// A ladder that ends in the load asked for (PassiveOptions::loadOhm) rather
// than the one its family gives. Where the family's own ladder already ends
// there (every odd order and the all-pole families with Rout = Rin asked
// for), it is kept. Otherwise the function is changed before the synthesis
// (termination_forms.h):
// - even-order Chebyshev and elliptic functions take their equal-termination
//   form, the lowest reflection zero moved to DC;
// - a load other than the source takes the flat transmission factor of its
//   mismatch, so the function is designed for the scheme's losses less that
//   mismatch loss, and the ladder's transducer loss keeps the scheme's.
// Both cost selectivity: an estimated order rises until the changed function
// meets the scheme again; a chosen elliptic order gives up stop-band loss
// instead, as below the estimate (design.h).
#include <stdexcept>

#include "varnel/filter/design.h"

namespace varnel::filter {

// A load that cannot be had: a mismatch loss beyond the pass-band loss, or a
// ratio that the ladder form cannot end in (an even-order T ladder ends in
// at least its source resistance, a Pi ladder in at most).
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 10 log10((1 + r)^2 / (4 r)) for r = load / source: the loss at DC of a
// function with H(0) = 1 between these terminations.
double mismatchLossDb(double loadOverSource);

// Whether the ladder of a design ends in `askedOhm` (to a part in 10^9).
bool endsInLoad(const Design& design, double askedOhm);

// Designs the ladder of `result` (requirements, estimate and order set) again
// for options.passive.loadOhm. Throws LoadError, SynthesisError and
// std::invalid_argument as the synthesis does.
void designTerminatedLadder(Design& result, const DesignOptions& options);

}  // namespace varnel::filter
