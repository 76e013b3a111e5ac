#pragma once
// The synthesis stage: a normalised low-pass function realised as a doubly
// terminated LC ladder (Darlington synthesis). With E = prod (s - pole) and
// F = prod (s - reflection zero), the reflection coefficient rho = F / E
// gives the input immittance W = (E + F) / (E - F), an impedance for the T
// ladder (series arm at the source) and an admittance for the Pi ladder.
// - Transmission zeros at infinity: the continued-fraction expansion of W
//   at infinity, one inductor or capacitor per arm.
// - Finite zeros, by zero shifting: a partial removal of W's pole at
//   infinity (series inductor or shunt capacitor) that leaves a zero of W at
//   j w_z, then the full removal of the resonant arm that the inverse has
//   there (a parallel LC in a series arm, a series LC in a shunt arm).
// The zeros are taken from the source in an order that keeps every element
// positive: the highest at the ends of the ladder, those nearest the band
// edge in the middle.
//
// The polynomial arithmetic runs with 50 significant digits: the expansion
// of an order-20 function cancels some twenty-five of them. Every step checks what
// theory makes exact (a vanishing coefficient, a remainder, a real residue);
// where that fails by more than a few digits the numbers are no longer sound
// and the synthesis refuses. Up to order 20 every family but one comes out
// sound and positive: inverse Chebyshev functions whose order is well above
// what their scheme needs (odd orders above about 9) have no ladder of this
// form with positive elements, and are refused.
#include <stdexcept>

#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

// A function the synthesis cannot realise with sound, positive elements.
class SynthesisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ladder for source 1 ohm and pass edge 1 rad/s, response LowPass:
// inductors, capacitors, parallel LC in series arms and series LC in shunt
// arms, indexed from 1 at the source; loadOhm from the expansion's end.
Ladder synthesizeLadder(const LowPassFunction& function, LadderForm form);

}  // namespace varnel::filter
