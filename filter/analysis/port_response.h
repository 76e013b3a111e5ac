#pragma once
// What the source sees of a ladder terminated in its load: the input
// impedance, the reflection S11 against the source resistance, the return
// loss -20 log10 |S11| and the VSWR (1 + |S11|) / (1 - |S11|).
#include <complex>
#include <span>
#include <vector>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/scheme_check.h"

namespace varnel::filter {

struct PortPoint {
    double frequencyHz = 0;
    std::complex<double> inputOhm;
    double returnLossDb = 0;  // positive; infinite where matched
    double vswr = 1;
};

std::vector<PortPoint> portResponse(const LossyLadder& ladder, std::span<const double> frequenciesHz);

// The least return loss in the pass bands of a lossless ladder. There
// |S11|^2 = 1 - |S21|^2 (Feldtkeller), so it lies where the transducer loss
// is largest: at the worst pass-band point of the scheme check.
PortPoint worstPassReturnLoss(const Ladder& ladder, const Requirements& requirements, const SchemeCheck& check);

}  // namespace varnel::filter
