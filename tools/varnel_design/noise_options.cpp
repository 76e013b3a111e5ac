#include "tools/varnel_design/noise_options.h"

#include <algorithm>

#include "tools/varnel_design/keyed_list.h"
#include "tools/varnel_design/quantity.h"

namespace varnel::tools {
namespace {

constexpr const char* kOpAmpExample = "en=10n,in=1p";
constexpr double kLargestVoltsPerRootHz = 1e-3;
constexpr double kLargestAmpsPerRootHz = 1e-6;
constexpr double kHighestBandHz = 1e9;

// "en=10n,in=1p", each per root hertz; a density left out is none.
std::string readOpAmp(const std::string& text, filter::OpAmpNoise& noise) {
    const std::string problem = std::string("--opamp-noise: allowed are en (V/\u221aHz, 0..1m) and in (A/\u221aHz, "
                                            "0..1u), such as ") + kOpAmpExample + ", not '" + text + "'";
    return readPerKind(text, "--opamp-noise", [&](const std::string& name, const std::string& valueText) {
        if (name != "en" && name != "in") return problem;
        const double value = parseQuantity(valueText, kNoUnit).value_or(-1);
        if (!(value >= 0 && value <= (name == "en" ? kLargestVoltsPerRootHz : kLargestAmpsPerRootHz))) return problem;
        (name == "en" ? noise.voltsPerRootHz : noise.ampsPerRootHz) = value;
        return std::string();
    });
}

}  // namespace

void declareNoiseOptions(CLI::App& app, NoiseTexts& texts, const char* group) {
    app.add_option("--opamp-noise", texts.opAmp,
                   std::string("an active cascade's output noise with op-amps of these input noise densities per "
                               "root hertz, such as ") + kOpAmpExample +
                       " (a density left out is none), besides every resistor's thermal noise 4kTR at 290 K: "
                       "its density over frequency and its rms over --noise-band, per section, in the report, "
                       "the record and the netlist's noise sources")
        ->type_name("en=V,in=A")->group(group);
    app.add_option("--noise-band", texts.band,
                   "the band the output noise is integrated over, 0 <= F1 < F2 <= 1 GHz (default the pass band; "
                   "from 0 for a low-pass or band-reject, to 10 times the highest edge for a high-pass or "
                   "band-reject); asks for the noise as --opamp-noise does")
        ->type_name("F1,F2")->group(group);
}

std::variant<std::optional<NoiseRequest>, std::string> noiseOf(const NoiseTexts& texts) {
    if (texts.opAmp.empty() && texts.band.empty()) return std::optional<NoiseRequest>();
    NoiseRequest request;
    if (!texts.opAmp.empty())
        if (const std::string problem = readOpAmp(texts.opAmp, request.opAmp); !problem.empty()) return problem;
    if (!texts.band.empty()) {
        const auto hz = parseQuantityList(texts.band, kHertz);
        if (!hz || hz->size() != 2 || !((*hz)[0] >= 0) || !((*hz)[1] > (*hz)[0]) || (*hz)[1] > kHighestBandHz)
            return "--noise-band: allowed are two frequencies 0 <= F1 < F2 <= 1 GHz, such as 300,3.4k, not '" +
                   texts.band + "'";
        request.band = filter::NoiseBand{(*hz)[0], (*hz)[1]};
    }
    return std::optional<NoiseRequest>(request);
}

}  // namespace varnel::tools
