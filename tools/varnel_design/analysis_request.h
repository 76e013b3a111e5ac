#pragma once
// What a run asks of the analysis of its design: the scheme to check
// against, standard values, a tolerance run and a response plot. Nothing of
// it is computed unless asked for.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "varnel/filter/analysis.h"
#include "varnel/filter/analysis/cascade_noise.h"
#include "varnel/filter/analysis/lossy_parts.h"

namespace varnel::tools {

enum class PlotPaper { A4, Letter };

struct ToleranceRequest {
    filter::Tolerances tolerances;
    int trials = 1000;
    filter::Distribution distribution = filter::Distribution::Uniform;
    std::uint64_t seed = 1;
};

// The output noise of an active cascade (--opamp-noise, --noise-band).
struct NoiseRequest {
    filter::OpAmpNoise opAmp;
    std::optional<filter::NoiseBand> band;  // empty: the pass band (filter::defaultNoiseBand)
};

struct AnalysisRequest {
    std::optional<double> checkPassDb;  // as entered, negative; default the design's own
    std::optional<double> checkStopDb;
    std::optional<filter::SeriesByKind> series;
    bool fit = false;  // with a series: the standard values chosen for the best margin
    double fitSeconds = 10;  // the fit's time budget
    std::optional<ToleranceRequest> tolerance;
    std::vector<std::filesystem::path> plots;  // each .png, .svg or .pdf
    std::vector<std::filesystem::path> timePlots;  // the step and impulse response, each .png, .svg or .pdf
    std::vector<std::filesystem::path> portPlots;  // return loss and input impedance of a ladder
    PlotPaper paper = PlotPaper::A4;           // the page of a PDF plot, landscape
    std::optional<std::filesystem::path> sheet;  // the design sheet, a PDF
    std::optional<filter::PartQuality> quality;  // lossy parts of a ladder
    std::optional<std::filesystem::path> touchstone;  // .s2p of a ladder
    std::optional<double> referenceOhm;  // of the Touchstone file's ports; default Rin and Rout
    std::optional<NoiseRequest> noise;  // of an active cascade
    int threads = 0;  // of the fit and the yield run; 0: every processor this process may run on
    // A caller's cancel (the studio's): once it turns true the fit keeps the
    // best set found so far and the yield run starts no further trials.
    const std::atomic<bool>* cancel = nullptr;

    // The scheme check and its report are asked for by any analysis option.
    bool asked() const {
        return checkPassDb || checkStopDb || series || tolerance || !plots.empty() || quality || touchstone ||
               !timePlots.empty() || !portPlots.empty() || sheet || noise;
    }
};

}  // namespace varnel::tools
