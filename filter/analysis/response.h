#pragma once
// The exact frequency response of a designed filter, from its element values
// alone: a ladder by the chain of its arms between source and load, a
// Sallen-Key chain by the node equations of its sections with ideal
// amplifiers of gain A.
//
// Attenuation is a loss in dB, positive where the filter attenuates:
// - a ladder: the transducer loss 10 log10(Pmax / Pload), 0 dB when the load
//   takes all the power the source can give (Pmax = Vs^2 / (4 Rs));
// - a chain: 20 log10(A^m / |H|), relative to its pass-band gain A^m (m the
//   number of amplifiers), 0 dB at DC (low-pass) or at infinity (high-pass).
// The requirements' entries (-1 dB, -40 dB) read the other way, as gains.
#include <complex>
#include <span>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

struct ResponsePoint {
    double frequencyHz = 0;
    double attenuationDb = 0;
    double phaseRad = 0;            // arg H in (-pi, pi]
    double groupDelaySeconds = 0;   // -d(arg H) / d(omega)
};

// Frequencies must be positive; the results follow their order.
std::vector<ResponsePoint> response(const Ladder& ladder, std::span<const double> frequenciesHz);
std::vector<ResponsePoint> response(const SallenKeyChain& chain, std::span<const double> frequenciesHz);

// The transfer function itself: 2 sqrt(Rs / Rl) V_load / V_source for a
// ladder, H / A^m for a chain.
std::complex<double> transfer(const Ladder& ladder, double frequencyHz);
std::complex<double> transfer(const SallenKeyChain& chain, double frequencyHz);

// `count` frequencies from `fromHz` to `toHz`, both included, evenly spaced
// on a logarithmic axis.
std::vector<double> logSpacedHz(double fromHz, double toHz, int count);

}  // namespace varnel::filter
