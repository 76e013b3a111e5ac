#pragma once
// A design's transfer function as its zeros, poles and gain and as a cascade
// of second-order sections, both for the normalised low-pass (pass edge
// 1 rad/s) and after the frequency transformation to the design's band (rad/s):
//
//     H(s) = gain * prod (s - zero) / prod (s - pole)
//
// the form scipy.signal's analogue zpk takes. The sections multiply to H.
#include <array>
#include <complex>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

struct ZerosPolesGain {
    // Finite zeros, conjugate pairs adjacent (positive imaginary part first),
    // then the real ones.
    std::vector<std::complex<double>> zeros;
    // Conjugate pairs adjacent (positive imaginary part first), then the real ones.
    std::vector<std::complex<double>> poles;
    double gain = 1;
};

// One section (b0 s^2 + b1 s + b2) / (a0 s^2 + a1 s + a2); a first-order
// section has b0 = a0 = 0. Each row as scipy.signal's sos: b0 b1 b2 a0 a1 a2.
struct SecondOrderSection {
    std::array<double, 3> numerator{};
    std::array<double, 3> denominator{};
};

ZerosPolesGain normalisedZerosPolesGain(const LowPassFunction& function);

// The low-pass to low-pass, high-pass, band-pass or band-reject transform of
// the normalised function (s -> s / wp, wp / s, (s^2 + w0^2) / (B s),
// B s / (s^2 + w0^2)); zeros at 0 or at +-j w0 where the order exceeds the
// finite zeros.
ZerosPolesGain transformedZerosPolesGain(const LowPassFunction& function, const FrequencyMap& map);

// The design's normalised function for every family: the one its ladder was
// synthesised from, or for the closed-form Butterworth and Chebyshev
// designs the same family's function with the entered pass-band loss at the
// edge.
LowPassFunction lowPassFunctionOf(const Design& design);

ZerosPolesGain normalisedZerosPolesGain(const Design& design);
ZerosPolesGain transformedZerosPolesGain(const Design& design);
ZerosPolesGain transformedZerosPolesGain(const ActiveCascade& cascade);

// The sections of H: a conjugate pair of poles (or two real poles) each,
// with the zeros nearest to them in frequency, a real pole left over alone;
// in the order of ascending pole frequency, the gain in the first.
std::vector<SecondOrderSection> secondOrderSections(const ZerosPolesGain& zpk);

std::complex<double> transferAt(const ZerosPolesGain& zpk, std::complex<double> s);
std::complex<double> transferAt(const std::vector<SecondOrderSection>& sections, std::complex<double> s);

}  // namespace varnel::filter
