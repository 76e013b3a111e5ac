/*
 * Turns the scattering parameters of a lossy ladder into port quantities at each requested
 * frequency. It also evaluates a ladder at the single pass-band frequency that the scheme check
 * marked worst.
 */
#include "varnel/filter/analysis/port_response.h"

#include <cmath>
#include <limits>

#include "varnel/filter/analysis/scattering.h"

namespace varnel::filter {

std::vector<PortPoint> portResponse(const LossyLadder& ladder, std::span<const double> frequenciesHz) {
    const double sourceOhm = ladder.ladder.sourceOhm;
    std::vector<PortPoint> points;
    for (const auto& s : scattering(ladder, sourceOhm, ladder.ladder.loadOhm, frequenciesHz)) {
        const double reflection = std::abs(s.s11);
        PortPoint point;
        point.frequencyHz = s.frequencyHz;
        // Inverts S11 = (Z - Rs) / (Z + Rs) for the input impedance, so S11 = 0 gives Z = Rs.
        point.inputOhm = sourceOhm * (1.0 + s.s11) / (1.0 - s.s11);
        point.returnLossDb =
            reflection > 0 ? -20 * std::log10(reflection) : std::numeric_limits<double>::infinity();
        // When |S11| reaches 1 or more, the VSWR is reported as infinite.
        point.vswr = reflection < 1 ? (1 + reflection) / (1 - reflection) : std::numeric_limits<double>::infinity();
        points.push_back(point);
    }
    return points;
}

PortPoint worstPassReturnLoss(const Ladder& ladder, const Requirements& requirements, const SchemeCheck& check) {
    const double hz[] = {check.worstPassHz};
    // portResponse returns one point per frequency, so front() is the point at worstPassHz.
    return portResponse(withLosses(ladder, requirements, {}), hz).front();
}

}  // namespace varnel::filter
