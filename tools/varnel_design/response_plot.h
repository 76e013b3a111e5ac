#pragma once
// The response plot: the attenuation over a logarithmic frequency axis
// against the tolerance scheme, drawn as designer draws it (the areas the
// response must not enter shaded), with the band edges marked, and the
// group delay below. The standard values' curve and the band of the
// tolerance trials join it when they were asked for. Drawn with PLplot's
// cairo output, which is loaded only when a plot is written.

#include <filesystem>
#include <vector>

#include "tools/varnel_design/analysis_run.h"

namespace varnel::tools {

// The pixel size of the PNG; SVG and PDF have the same shape at 72 points
// or user units per inch.
constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 900;

// The plot's frequencies: the scheme's edges with a margin on either side,
// evenly spaced on the logarithmic axis.
std::vector<double> plotFrequencies(const filter::Requirements& requirements);

// Writes the plot into `file` in the format of `format`'s extension (.png,
// .svg or .pdf); false when it cannot be written.
bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format,
                       const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz);

}  // namespace varnel::tools
