#pragma once
// The step and impulse response of the active filters in closed form, as
// time_response.h gives them for ladders. A cascade's or chain's transfer
// function is the product of its sections' (each a ratio of polynomials of
// low degree), so its poles are the poles of the sections, each found on its
// own: a biquad's by the quadratic formula. The residue of the product at a
// pole of section j is the section's residue times the other sections'
// values there.
//
// With ideal op-amps a cascade's sections are their biquad coefficients.
// With single-pole op-amps of a finite gain-bandwidth product every section
// is its nodal equations: the determinant and the output's numerator are
// polynomials in s, found from their values on a circle in the s-plane by
// the discrete Fourier transform (exact for a polynomial of lower degree
// than the number of points). A Sallen-Key chain's sections are formed the
// same way from their RC steps.
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/time_response.h"

namespace varnel::filter {

// The cascade's output for 1 V at its input: the gains of its sections
// included (final value = the DC gain). `gbwHz` 0 takes ideal op-amps.
PartialFractions partialFractions(const ActiveCascade& cascade, double gbwHz);

// The chain's output for 1 V at its input, its amplifiers' gain included.
PartialFractions partialFractions(const SallenKeyChain& chain);

}  // namespace varnel::filter
