#pragma once
// The scattering parameters of a ladder as a two-port between real
// reference resistances at its ports, from its chain (ABCD) matrix.
#include <complex>
#include <span>
#include <vector>

#include "varnel/filter/analysis/lossy_parts.h"

namespace varnel::filter {

struct ScatteringPoint {
    double frequencyHz = 0;
    std::complex<double> s11, s21, s12, s22;
};

// Port 1 is the source side. Lossless parts where `lossy.losses` holds
// zeros; the ladder's own terminations are not part of the two-port.
std::vector<ScatteringPoint> scattering(const LossyLadder& lossy, double port1Ohm, double port2Ohm,
                                        std::span<const double> frequenciesHz);

}  // namespace varnel::filter
