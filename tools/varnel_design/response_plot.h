#pragma once
// The response plot: the attenuation over a logarithmic frequency axis
// against the tolerance scheme, drawn as designer draws it (the areas the
// response must not enter shaded), with the band edges marked; beside it
// the pass band in detail, zoomed to the pass-band limit; and the group
// delay below. The standard values' curve and the band of the
// tolerance trials join it when they were asked for. Drawn with PLplot's
// cairo output in a module of its own (libvarnel_plot.so), so that PLplot is
// loaded only by runs that write a plot.

#include <filesystem>
#include <functional>
#include <vector>

#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/schematic/schematic.h"

namespace varnel::tools {

// The pixel size of the PNG; an SVG is as many points, a PDF a landscape
// page of its paper.
constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 900;

struct PageSize {
    int width = kPlotWidth;
    int height = kPlotHeight;
};

// The page of a plot in the format of `format`'s extension: A4 landscape is
// 842 x 595 pt, US letter landscape 792 x 612 pt.
PageSize pageSizeOf(const std::filesystem::path& format, PlotPaper paper);

// Where the panels stand, as shares of the page from its lower left corner.
// The delay's panel reaches up to the legend below the attenuation's, at
// most to its top here.
struct Viewport {
    double left, right, bottom, top;
};
constexpr Viewport kAttenuationViewport{0.09, 0.62, 0.47, 0.90};
constexpr Viewport kDetailViewport{0.71, 0.97, 0.47, 0.90};
constexpr Viewport kDelayViewport{0.09, 0.97, 0.08, 0.25};

// The text's height is set for the PNG's and SVG's page and scaled with the
// page, so that an A4 or letter PDF is laid out as they are.
constexpr double kTextScale = 0.62;

// The worst points the report names are marked by circles of this radius
// (points), drawn with lines of kMarkWidth: the width tells them in an SVG.
constexpr double kMarkRadius = 5;
constexpr double kMarkWidth = 1.75;

// The attenuation in the pass-band detail runs from kDetailHeadroom times
// the pass-band limit above 0 dB to kDetailDepth times it below, and
// further where a curve or a named point in the pass band lies outside.
constexpr double kDetailHeadroom = 0.25;
constexpr double kDetailDepth = 1.75;

// A page of a plot: its colour map set before the page starts, and its
// panels drawn on the page of the given size, with the text size already
// set for it.
struct PlotPage {
    std::function<void()> colours;
    std::function<void(const PageSize&)> panels;
};

// Draws `plot` into `file` in the format of `format`'s extension, or with
// `cairo` onto that context's page (the design sheet's). A PNG is drawn into
// memory and written with fast compression; an SVG or PDF is drawn into a
// memory file and copied, since the plotting library reports no write error
// of its own. False (errno telling why) when `file` cannot be written.
bool drawPlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
              const PlotPage& plot, void* cairo = nullptr);

// Writes the plot into `file` in the format of `format`'s extension (.png,
// .svg or .pdf); false when it cannot be written.
bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz);
// An active cascade with its analysis (the response of its op-amp model).
bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const CascadeDesign& design, const std::vector<double>& hz, void* cairo = nullptr);

// What the design sheet shows beside the plot.
struct SheetText {
    const schematic::Schematic* schematic;
    std::string parts;   // the parts list as --parts writes it
    std::string report;  // the report: the design, the check and the analyses
};

// What the module's entry varnel_write_response_plot takes.
struct PlotJob {
    const std::filesystem::path* file;
    const std::filesystem::path* format;
    PlotPaper paper;
    const filter::Design* design;
    const DesignAnalysis* analysis;
    const std::vector<double>* hz;
    const CascadeDesign* cascade = nullptr;  // instead of design and analysis
    const SheetText* sheet = nullptr;        // a design sheet to `file` instead of a plot
};

// The plot drawn on a page of a cairo context (a cairo_t) by PLplot's
// extcairo device, for the design sheet.
bool drawResponsePlotOn(void* cairo, PlotPaper paper, const filter::Design& design, const DesignAnalysis& analysis,
                        const std::vector<double>& hz);
bool drawResponsePlotOn(void* cairo, PlotPaper paper, const CascadeDesign& design, const std::vector<double>& hz);
// The design sheet: the first page drawn here, the plot on the second.
bool writeDesignSheet(const PlotJob& job);

// Loads the module and writes the plot through it; false when either fails.
bool writeResponsePlotWithModule(const PlotJob& job);

}  // namespace varnel::tools
