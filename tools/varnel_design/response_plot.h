#pragma once
// The response plot: the attenuation over a logarithmic frequency axis
// against the tolerance scheme, drawn as designer draws it (the areas the
// response must not enter shaded), with the band edges marked, and the
// group delay below. The standard values' curve and the band of the
// tolerance trials join it when they were asked for. Drawn with PLplot's
// cairo output in a module of its own (libvarnel_plot.so), so that PLplot is
// loaded only by runs that write a plot.

#include <filesystem>
#include <vector>

#include "tools/varnel_design/analysis_run.h"

namespace varnel::tools {

// The pixel size of the PNG; SVG and PDF are as many points.
constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 900;

// Writes the plot into `file` in the format of `format`'s extension (.png,
// .svg or .pdf); false when it cannot be written.
bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format,
                       const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz);

// What the module's entry varnel_write_response_plot takes.
struct PlotJob {
    const std::filesystem::path* file;
    const std::filesystem::path* format;
    const filter::Design* design;
    const DesignAnalysis* analysis;
    const std::vector<double>* hz;
};

// Loads the module and writes the plot through it; false when either fails.
bool writeResponsePlotWithModule(const PlotJob& job);

}  // namespace varnel::tools
