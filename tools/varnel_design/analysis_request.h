#pragma once
// What a run asks of the analysis of its design: the scheme to check
// against, standard values, a tolerance run and a response plot. Nothing of
// it is computed unless asked for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "filter/analysis.h"
#include "filter/analysis/lossy_parts.h"

namespace varnel::tools {

enum class PlotPaper { A4, Letter };

struct ToleranceRequest {
    filter::Tolerances tolerances;
    int trials = 1000;
    filter::Distribution distribution = filter::Distribution::Uniform;
    std::uint64_t seed = 1;
};

struct AnalysisRequest {
    std::optional<double> checkPassDb;  // as entered, negative; default the design's own
    std::optional<double> checkStopDb;
    std::optional<filter::SeriesByKind> series;
    bool fit = false;  // with a series: the standard values chosen for the best margin
    std::optional<ToleranceRequest> tolerance;
    std::vector<std::filesystem::path> plots;  // each .png, .svg or .pdf
    PlotPaper paper = PlotPaper::A4;           // the page of a PDF plot, landscape
    std::optional<std::filesystem::path> sheet;  // the design sheet, a PDF
    std::optional<filter::PartQuality> quality;  // lossy parts of a ladder
    std::optional<std::filesystem::path> touchstone;  // .s2p of a ladder
    std::optional<double> referenceOhm;  // of the Touchstone file's ports; default Rin and Rout

    // The scheme check and its report are asked for by any analysis option.
    bool asked() const {
        return checkPassDb || checkStopDb || series || tolerance || !plots.empty() || quality || touchstone || sheet;
    }
};

}  // namespace varnel::tools
