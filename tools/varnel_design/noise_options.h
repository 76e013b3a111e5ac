#pragma once
// The options of the output noise of an active cascade: --opamp-noise
// (the op-amps' voltage and current noise densities) and --noise-band (the
// band the noise is integrated over; default the pass band). Either asks
// for the noise analysis.

#include <optional>
#include <string>
#include <variant>

#include <CLI/CLI.hpp>

#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

struct NoiseTexts {
    std::string opAmp;
    std::string band;
};

void declareNoiseOptions(CLI::App& app, NoiseTexts& texts, const char* group);

// Nothing when neither option is given; else the request or one line naming
// the option and what it allows.
std::variant<std::optional<NoiseRequest>, std::string> noiseOf(const NoiseTexts& texts);

}  // namespace varnel::tools
