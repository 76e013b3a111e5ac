/*
 * Evaluates the exact response of a ladder or Sallen-Key chain by building its network from the
 * element values and walking it at each frequency. responseOf uses DualPhasor, so one walk yields
 * both D and dD/domega for attenuation, phase and group delay. transferOf uses the plain complex
 * walk when only H is wanted.
 */
#include "varnel/filter/analysis/response.h"

#include <cmath>

#include "varnel/filter/analysis/network_evaluation.h"

namespace varnel::filter {

namespace {

// H = K / D: |H| in dB from |D / K|, arg H = -arg D, and the group delay
// -d(arg H)/d(omega) = Im(D' / D).
template <class Network>
std::vector<ResponsePoint> responseOf(const Network& network, std::span<const double> frequenciesHz) {
    std::vector<ResponsePoint> points;
    points.reserve(frequenciesHz.size());
    const double numerator = numeratorOf(network);
    for (const double frequencyHz : frequenciesHz) {
        const DualPhasor d = denominatorOf<DualPhasor>(network, angularFrequency(frequencyHz));
        ResponsePoint point;
        point.frequencyHz = frequencyHz;
        // Dividing |D| by the positive real K gives the loss; a ladder point with |D| = K reads 0
        // dB.
        point.attenuationDb = 20 * std::log10(std::abs(d.value) / numerator);
        // arg(1/D) = -arg D, which is arg H because K is a positive real.
        point.phaseRad = std::arg(1.0 / d.value);
        // D'/D is d(ln D)/domega, whose imaginary part is d(arg D)/domega = -d(arg H)/domega.
        point.groupDelaySeconds = (d.derivative / d.value).imag();
        points.push_back(point);
    }
    return points;
}

template <class Network>
Complex transferOf(const Network& network, double frequencyHz) {
    return numeratorOf(network) / denominatorOf<Complex>(network, angularFrequency(frequencyHz));
}

}  // namespace

// The network is rebuilt on every call, so changed element values are always seen.
std::vector<ResponsePoint> response(const Ladder& ladder, std::span<const double> frequenciesHz) {
    return responseOf(networkOf(ladder), frequenciesHz);
}

std::vector<ResponsePoint> response(const SallenKeyChain& chain, std::span<const double> frequenciesHz) {
    return responseOf(networkOf(chain), frequenciesHz);
}

Complex transfer(const Ladder& ladder, double frequencyHz) { return transferOf(networkOf(ladder), frequencyHz); }

Complex transfer(const SallenKeyChain& chain, double frequencyHz) {
    return transferOf(networkOf(chain), frequencyHz);
}

// Both endpoints are pushed exactly rather than computed. For example, (10, 1000, 3) gives 10, 10
// * exp(ln(100) / 2) = 100, and 1000. A count of 1 gives only fromHz, and a count below 1 gives an
// empty list.
std::vector<double> logSpacedHz(double fromHz, double toHz, int count) {
    std::vector<double> frequencies;
    if (count < 1) return frequencies;
    frequencies.reserve(count);
    frequencies.push_back(fromHz);
    const double logRatio = std::log(toHz / fromHz);
    for (int i = 1; i + 1 < count; ++i) frequencies.push_back(fromHz * std::exp(logRatio * i / (count - 1)));
    if (count > 1) frequencies.push_back(toHz);
    return frequencies;
}

}  // namespace varnel::filter
