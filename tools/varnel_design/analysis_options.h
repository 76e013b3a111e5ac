#pragma once
// The command-line options of the response analysis: --plot, --series,
// --fit, --fit-seconds, --check-pass-db, --check-stop-db, --tolerance, --trials, --distribution,
// --seed, --q, --esr, --touchstone, --ref-ohm, --threads (or VARNEL_THREADS).

#include <string>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/varnel_design/noise_options.h"
#include "tools/varnel_design/request.h"

namespace varnel::tools {

// The options as typed.
struct AnalysisTexts {
    std::vector<std::string> plots;
    std::vector<std::string> timePlots;
    std::vector<std::string> portPlots;
    std::string paper;
    std::string sheet;
    std::string series;
    bool fit = false;
    std::string fitSeconds;
    std::string checkPassDb;
    std::string checkStopDb;
    std::string tolerance;
    std::string trials;
    std::string distribution;
    std::string seed;
    std::string quality;
    std::string seriesResistance;
    std::string touchstone;
    std::string referenceOhm;
    std::string threads;
    NoiseTexts noise;
};

void declareAnalysisOptions(CLI::App& app, AnalysisTexts& texts);

// The request, or one line naming the option and what it allows. A plot
// must not go to the file of another output or plot.
std::variant<AnalysisRequest, std::string> analysisOf(const AnalysisTexts& texts,
                                                      const std::vector<OutputRequest>& outputs);

// Why an active cascade, which has capacitors only, cannot take the lossy
// parts asked for; empty when it can.
std::string cascadeQualityProblem(const AnalysisRequest& request);

}  // namespace varnel::tools
