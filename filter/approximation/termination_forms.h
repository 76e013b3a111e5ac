#pragma once
// Changes of a normalised low-pass function that let its ladder end in a
// chosen load (Darlington synthesis: the ratio of the terminations is fixed
// by the reflection coefficient at DC, rho(0) = F(0) / E(0)).
// - An even-order Chebyshev or elliptic function loses its passLossDb at
//   DC, so its ladder needs unequal terminations. Its equal-termination
//   form (Saal and Ulbrich's type b for Chebyshev, type c for elliptic)
//   moves the lowest reflection zero to DC by the map
//       w_old^2 = (1 - c) w^2 + c,   c = (lowest reflection zero)^2,
//   which keeps the pass edge and infinity in place: the pass band keeps
//   its ripple, H(0) = 1, and the stop band begins a little higher.
// - A function with H(0) = 1 reaches any ratio r of load to source with a
//   flat transmission factor K = 2 sqrt(r) / (1 + r), the mismatch loss of
//   r at DC: the characteristic polynomial then follows from
//   F F* = E E* - K^2 P P*, its roots off the j w axis.
#include <optional>

#include "varnel/filter/approximation/approximation.h"

namespace varnel::filter {

// The equal-termination form of an even-order function whose reflection
// zeros lie on the j w axis (Chebyshev, elliptic); H(0) = 1 afterwards.
LowPassFunction withReflectionZeroAtDc(const LowPassFunction& function);

// The function times `factor` (0 < factor <= 1), with the reflection
// zeros from the left half-plane except for a real one, which is moved to
// the right half-plane where rho(0) is to be negative. Empty where rho(0)
// must be negative and F has no real root (an even order).
std::optional<LowPassFunction> withFlatTransmission(const LowPassFunction& function, double factor,
                                                    bool positiveReflectionAtDc);

}  // namespace varnel::filter
