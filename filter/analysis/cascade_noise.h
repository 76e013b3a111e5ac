#pragma once
// The output noise of an active cascade: the thermal noise of every resistor
// (a current of density 4 k T / R across it) and every op-amp's input
// voltage noise (in series with its non-inverting input) and input current
// noise (into each input, the two uncorrelated), all mutually uncorrelated.
// Each section's sources are carried to its output by its nodal equations
// (the op-amp ideal or the single-pole model of the cascade's GBW) and on to
// the cascade's output by the sections after it; a section's input is the
// previous section's op-amp output (or the source), which takes any current,
// so the sections' noises add in power. Capacitors are noiseless (lossless).
#include <span>
#include <vector>

#include "varnel/filter/active/active_cascade.h"

namespace varnel::filter {

constexpr double kBoltzmannJoulePerKelvin = 1.380649e-23;
// The standard reference temperature of noise figures (IEEE), 16.85 degC.
constexpr double kNoiseKelvin = 290;

// The op-amp's noise densities per root hertz; both default to none.
struct OpAmpNoise {
    double voltsPerRootHz = 0;
    double ampsPerRootHz = 0;
};

// Output noise power densities (V^2/Hz) at one frequency: the total, by
// kind of source, and by section (each as it reaches the cascade's output).
struct NoisePower {
    double hz = 0;
    double total = 0;
    double resistors = 0;
    double opAmpVoltage = 0;
    double opAmpCurrent = 0;
    std::vector<double> sections;
};

NoisePower outputNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp, double hz);
std::vector<NoisePower> outputNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp,
                                         std::span<const double> hz);

// The noise powers integrated over fromHz .. toHz (fromHz may be 0): mean
// squares in V^2, the fields as above with hz unused. Integrated on a
// logarithmic grid of 2000 points a decade (Simpson's rule in ln f), below
// toHz / 1e6 taken as flat.
NoisePower integratedNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp, double fromHz, double toHz);

// The band the noise is integrated over unless one is asked for: the pass
// band, from 0 for a low-pass and a band-reject, up to 10 times the highest
// edge where the pass band has no upper end (a high-pass, a band-reject).
struct NoiseBand {
    double fromHz = 0;
    double toHz = 0;
};
NoiseBand defaultNoiseBand(const Requirements& requirements);

}  // namespace varnel::filter
