#pragma once
// The output noise of an active cascade in the outputs: its computation for
// the values built, the report's lines, the record's entry and the noise
// generators of the netlist's op-amps.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "varnel/filter/analysis/cascade_noise.h"
#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

struct CascadeNoise {
    filter::OpAmpNoise opAmp;
    filter::NoiseBand band;
    filter::NoisePower integrated;        // mean squares over the band, V^2
    std::vector<filter::NoisePower> atEdges;  // densities at the scheme's edges, V^2/Hz
    std::vector<filter::NoisePower> density;  // over the plot's decades, V^2/Hz
};

CascadeNoise cascadeNoise(const filter::ActiveCascade& built, const NoiseRequest& request);

void writeNoise(std::ostringstream& out, const CascadeNoise& noise);
nlohmann::ordered_json noiseRecord(const CascadeNoise& noise);

// The op-amp's input noise as SPICE sources of the same densities, for
// `ngspice .noise`: the thermal noise of a resistor sets each (its value
// chosen for the density at 290 K, the netlist's .temp), the voltage noise an
// E source between the non-inverting input `plus` and the node the op-amp
// then takes as its input (returned), the current noise a resistor's
// short-circuit current mirrored into each input by an F source.
std::string writeOpAmpNoise(std::ostringstream& out, const filter::OpAmpNoise& noise, const std::string& id,
                            const std::string& plus, const std::string& minus);

// The netlist's lines on its noise: the temperature and how to run .noise.
void writeNoiseHeader(std::ostringstream& out, const filter::OpAmpNoise& noise, const filter::NoiseBand& band);

}  // namespace varnel::tools
