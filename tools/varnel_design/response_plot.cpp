#include "tools/varnel_design/response_plot.h"

#include <plplot/plplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "designer/record/design_inputs.h"
#include "filter/analysis/cascade_analysis.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

// Colour numbers of PLplot's first colour map.
enum Colour : PLINT { Background, Ink, Forbidden, Wall, Exact, Standard, Trials, Grid, Edge, Lossy };

void setColours() {
    plscol0a(Background, 255, 255, 255, 1.0);
    plscol0a(Ink, 0, 0, 0, 1.0);
    plscol0a(Forbidden, 150, 150, 150, 0.45);
    plscol0a(Wall, 60, 60, 60, 1.0);
    plscol0a(Exact, 20, 70, 190, 1.0);
    plscol0a(Standard, 220, 90, 0, 1.0);
    plscol0a(Trials, 40, 170, 70, 0.35);
    plscol0a(Grid, 190, 190, 190, 1.0);
    plscol0a(Edge, 150, 0, 0, 1.0);
    plscol0a(Lossy, 150, 40, 160, 1.0);
}

const char* deviceOf(const std::filesystem::path& format) {
    std::string extension = format.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".svg") return "svgcairo";
    if (extension == ".pdf") return "pdfcairo";
    return "pngcairo";
}

std::string responseWords(filter::Response response) {
    switch (response) {
        case filter::Response::LowPass: return "low-pass";
        case filter::Response::HighPass: return "high-pass";
        case filter::Response::BandPass: return "band-pass";
        default: return "band-reject";
    }
}

std::string titleOf(const filter::Design& design) {
    const auto& requirements = design.requirements;
    std::string title = requirements.kind == filter::FilterKind::Passive ? "Passive " : "Active ";
    title += familyName(requirements.approximation) + " ";
    title += responseWords(requirements.response) + " filter of order " + std::to_string(design.order);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
        title += ladder->form == filter::LadderForm::T ? ", T ladder" : ", Pi ladder";
    else
        title += ", Sallen-Key chain";
    return title;
}

std::string titleOf(const CascadeDesign& design) {
    const auto& requirements = design.cascade.requirements;
    const std::size_t sections = design.cascade.sections.size();
    std::string title = "Active " + familyName(requirements.approximation) + " ";
    title += responseWords(requirements.response) + " filter of order " + std::to_string(design.order) + ", " +
             std::to_string(sections) + (sections == 1 ? " section" : " sections");
    if (design.cascade.gbwHz > 0) title += ", GBW " + engineeringTrimmed(design.cascade.gbwHz, "Hz");
    return title;
}

std::vector<filter::ResponsePoint> responseOf(const filter::Design& design, const std::vector<double>& hz) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return filter::response(*ladder, hz);
    return filter::response(std::get<filter::SallenKeyChain>(design.result), hz);
}

struct Axes {
    double fromLog = 0;  // log10 of the lowest frequency
    double toLog = 0;
    double bottom = 0;
    double top = 0;
};

void fillBetween(const std::vector<double>& x, const std::vector<double>& lower, const std::vector<double>& upper) {
    std::vector<PLFLT> px(x.begin(), x.end());
    std::vector<PLFLT> py(upper.begin(), upper.end());
    px.insert(px.end(), x.rbegin(), x.rend());
    py.insert(py.end(), lower.rbegin(), lower.rend());
    plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
}

void viewport(const Viewport& share) { plvpor(share.left, share.right, share.bottom, share.top); }

void box(double fromX, double toX, double fromY, double toY) {
    std::array<PLFLT, 4> x{fromX, toX, toX, fromX};
    std::array<PLFLT, 4> y{fromY, fromY, toY, toY};
    plfill(4, x.data(), y.data());
}

void line(const std::vector<double>& x, const std::vector<double>& y, Colour colour, double width) {
    plcol0(colour);
    plwidth(width);
    plline(static_cast<PLINT>(x.size()), const_cast<PLFLT*>(x.data()), const_cast<PLFLT*>(y.data()));
    plwidth(1);
}

// The forbidden areas of the scheme, as designer shades them: below the
// pass-band limit in every pass band, above the stop-band limit in every
// stop band, each bounded by its wall.
void drawScheme(const filter::Requirements& requirements, const filter::SchemeCheck& check, const Axes& axes) {
    const double passDb = -check.passLimitDb;
    const double stopDb = -check.stopLimitDb;
    for (const auto& band : filter::schemeBands(requirements)) {
        const double from = std::max(std::log10(band.fromHz), axes.fromLog);
        const double to = std::min(std::log10(band.toHz), axes.toLog);
        const bool pass = band.band == filter::Band::Pass;
        const double level = pass ? passDb : stopDb;
        if (from >= to || level < axes.bottom || level > axes.top) continue;
        plcol0(Forbidden);
        box(from, to, pass ? axes.bottom : stopDb, pass ? passDb : axes.top);
        const double far = pass ? axes.bottom : axes.top;
        std::vector<double> x{from, from, to, to};
        std::vector<double> y{far, level, level, far};
        line(x, y, Wall, 2);
        char text[32];
        std::snprintf(text, sizeof text, "%g dB", level);
        plcol0(Ink);
        const double beside = (axes.top - axes.bottom) * 0.025;
        plptex(from + (to - from) * 0.04, pass ? level - 2 * beside : level + beside, 1, 0, 0, text);
    }
}

void markEdges(const filter::Requirements& requirements, const Axes& axes, bool named) {
    pllsty(2);
    plcol0(Edge);
    const int count = record::edgeCount(requirements.response);
    for (int k = 0; k < count; ++k) {
        const double x = std::log10(requirements.edgeHz[static_cast<std::size_t>(k)]);
        if (x < axes.fromLog || x > axes.toLog) continue;
        pljoin(x, axes.bottom, x, axes.top);
        if (named) {
            std::string name(1, 'f');
            name += std::to_string(k + 1);
            plmtex("t", 0.6, (x - axes.fromLog) / (axes.toLog - axes.fromLog), 0.5, name.c_str());
        }
    }
    pllsty(1);
}

// The marks of a decade at which frequencies are labelled: the densest set
// whose labels stand at least kLabelGap of the page's width apart.
constexpr double kLabelGap = 0.06;

std::vector<double> labelPositions(const Axes& axes, double panelWidth) {
    const std::array<std::vector<double>, 3> sets{
        {{1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 1.5, 2, 3, 5, 7}, {1, 2, 5}}};
    std::vector<double> positions;
    for (const auto& mantissas : sets) {
        positions.clear();
        for (int decade = static_cast<int>(std::floor(axes.fromLog)); decade <= static_cast<int>(axes.toLog);
             ++decade)
            for (double mantissa : mantissas) {
                const double x = decade + std::log10(mantissa);
                if (x >= axes.fromLog && x <= axes.toLog) positions.push_back(x);
            }
        double closest = 1;
        for (std::size_t k = 1; k < positions.size(); ++k)
            closest = std::min(closest, (positions[k] - positions[k - 1]) / (axes.toLog - axes.fromLog));
        if (closest * panelWidth >= kLabelGap) return positions;
    }
    return positions;
}

// Frequencies labelled at marks of every decade on the logarithmic axis;
// `panelWidth` is the panel's share of the page's width.
void frequencyAxis(const Axes& axes, double panelWidth) {
    plcol0(Grid);
    plbox("ghl", 0, 0, "g", 0, 0);
    plcol0(Ink);
    plbox("bclst", 0, 0, "bcnstv", 0, 0);
    if (panelWidth <= 0) return;
    for (double x : labelPositions(axes, panelWidth)) {
        const std::string text = engineeringTrimmed(std::pow(10.0, x), "Hz");
        plmtex("b", 1.6, (x - axes.fromLog) / (axes.toLog - axes.fromLog), 0.5, text.c_str());
    }
}

struct Curves {
    std::vector<double> logHz;
    std::vector<filter::ResponsePoint> exact;
    std::vector<filter::ResponsePoint> standard;  // empty without standard values
    std::vector<filter::ResponsePoint> lossy;     // empty without lossy parts
};

// What the plot draws of a ladder, a chain or a cascade: its losses from the
// reference of its check (a chain's or cascade's largest pass-band gain).
struct Plotted {
    std::string title;
    filter::Requirements requirements;
    filter::SchemeCheck check;  // of the exact values: the limits drawn
    Curves curves;
    const filter::YieldReport* trials = nullptr;  // its envelope over the plot's frequencies
};

std::vector<double> attenuations(const std::vector<filter::ResponsePoint>& points) {
    std::vector<double> db;
    for (const auto& point : points) db.push_back(-point.attenuationDb);
    return db;
}

void legend(const Curves& curves, bool trials) {
    std::vector<PLINT> options{PL_LEGEND_COLOR_BOX, PL_LEGEND_LINE};
    std::vector<const char*> texts{"forbidden by the scheme", "exact values"};
    std::vector<PLINT> colours{Forbidden, Exact};
    if (!curves.standard.empty()) {
        options.push_back(PL_LEGEND_LINE);
        texts.push_back("standard values");
        colours.push_back(Standard);
    }
    if (!curves.lossy.empty()) {
        options.push_back(PL_LEGEND_LINE);
        texts.push_back("lossy parts");
        colours.push_back(Lossy);
    }
    if (trials) {
        options.push_back(PL_LEGEND_COLOR_BOX);
        texts.push_back("tolerance trials, min to max");
        colours.push_back(Trials);
    }
    const auto n = static_cast<PLINT>(texts.size());
    std::vector<PLINT> patterns(texts.size(), 0), styles(texts.size(), 1), symbolNumbers(texts.size(), 1);
    std::vector<PLFLT> boxScales(texts.size(), 0.8), widths(texts.size(), 1), lineWidths(texts.size(), 2.5);
    std::vector<PLFLT> symbolScales(texts.size(), 1);
    std::vector<PLINT> ink(texts.size(), Ink);
    std::vector<const char*> symbols(texts.size(), "");
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_BOTTOM | PL_POSITION_OUTSIDE, 0, 0.015, 0.04, Background, Ink, 1, (n + 1) / 2, 2, n,
             options.data(), 1.0, 0.6, 2.0, 0.0, ink.data(), texts.data(), colours.data(), patterns.data(),
             boxScales.data(), widths.data(), colours.data(), styles.data(), lineWidths.data(), colours.data(),
             symbolScales.data(), symbolNumbers.data(), symbols.data());
}

bool hasTrials(const Plotted& plotted) { return plotted.trials && !plotted.trials->envelopeHz.empty(); }

// The green band from the least to the largest attenuation of the tolerance trials.
void drawTrials(const Plotted& plotted) {
    if (hasTrials(plotted)) {
        const auto& report = *plotted.trials;
        const Curves& curves = plotted.curves;
        std::vector<double> least, most;
        for (double db : report.envelopeMinDb) most.push_back(-db);
        for (double db : report.envelopeMaxDb) least.push_back(-db);
        plcol0(Trials);
        fillBetween(curves.logHz, least, most);
    }
}

// What the full view and the pass-band detail both show: the scheme, the
// trials' envelope, the edges and every attenuation curve.
void drawAttenuations(const Plotted& plotted, const Axes& axes, double axisWidth) {
    const Curves& curves = plotted.curves;
    plwind(axes.fromLog, axes.toLog, axes.bottom, axes.top);
    drawScheme(plotted.requirements, plotted.check, axes);
    drawTrials(plotted);
    frequencyAxis(axes, axisWidth);
    markEdges(plotted.requirements, axes, true);
    line(curves.logHz, attenuations(curves.exact), Exact, 2.5);
    if (!curves.standard.empty()) line(curves.logHz, attenuations(curves.standard), Standard, 2);
    if (!curves.lossy.empty()) line(curves.logHz, attenuations(curves.lossy), Lossy, 2);
}

void attenuationPanel(const Plotted& plotted, const Axes& axes) {
    viewport(kAttenuationViewport);
    drawAttenuations(plotted, axes, 0);
    plcol0(Ink);
    plmtex("l", 4.5, 0.5, 0.5, "Attenuation (dB, 0 = no loss)");
    plmtex("t", 2.4, 0.0, 0.0, plotted.title.c_str());
    legend(plotted.curves, hasTrials(plotted));
}

// The pass bands and a little on either side, and the attenuation from just
// above 0 dB to somewhat below the pass-band limit, so that the ripple and
// its margin against the limit can be read.
Axes detailAxes(const filter::Requirements& requirements, const filter::SchemeCheck& check, const Axes& full) {
    double fromLog = full.toLog, toLog = full.fromLog;
    for (const auto& band : filter::schemeBands(requirements))
        if (band.band == filter::Band::Pass) {
            fromLog = std::min(fromLog, std::max(std::log10(band.fromHz), full.fromLog));
            toLog = std::max(toLog, std::min(std::log10(band.toHz), full.toLog));
        }
    const double widen = std::max(0.08 * (toLog - fromLog), 0.02);
    const double limit = std::abs(check.passLimitDb);
    return {std::max(full.fromLog, fromLog - widen), std::min(full.toLog, toLog + widen), -kDetailDepth * limit,
            kDetailHeadroom * limit};
}

void detailPanel(const Plotted& plotted, const Axes& axes) {
    viewport(kDetailViewport);
    drawAttenuations(plotted, axes, kDetailViewport.right - kDetailViewport.left);
    plcol0(Ink);
    plmtex("l", 4.5, 0.5, 0.5, "Attenuation (dB)");
    plmtex("t", 2.4, 0.5, 0.5, "Pass band in detail");
}

// The group delay in the unit that suits its largest value.
void delayPanel(const Plotted& plotted, Axes axes) {
    const Curves& curves = plotted.curves;
    double longest = 0;
    for (const auto& point : curves.exact) longest = std::max(longest, point.groupDelaySeconds);
    const std::array<std::pair<double, const char*>, 4> units{
        {{1, "s"}, {1e-3, "ms"}, {1e-6, "\u00b5s"}, {1e-9, "ns"}}};
    auto unit = units.back();
    for (const auto& candidate : units)
        if (longest >= candidate.first) {
            unit = candidate;
            break;
        }
    auto scaled = [&unit](const std::vector<filter::ResponsePoint>& points) {
        std::vector<double> delay;
        for (const auto& point : points) delay.push_back(point.groupDelaySeconds / unit.first);
        return delay;
    };
    axes.bottom = 0;
    axes.top = std::max(longest / unit.first * 1.1, 1e-12);
    viewport(kDelayViewport);
    plwind(axes.fromLog, axes.toLog, axes.bottom, axes.top);
    frequencyAxis(axes, kDelayViewport.right - kDelayViewport.left);
    markEdges(plotted.requirements, axes, false);
    line(curves.logHz, scaled(curves.exact), Exact, 2.5);
    if (!curves.standard.empty()) line(curves.logHz, scaled(curves.standard), Standard, 2);
    if (!curves.lossy.empty()) line(curves.logHz, scaled(curves.lossy), Lossy, 2);
    plcol0(Ink);
    plmtex("l", 4.5, 0.5, 0.5, (std::string("Group delay (") + unit.second + ")").c_str());
    plmtex("b", 3.2, 0.5, 0.5, "Frequency (Hz)");
}

// Down to the stop-band limit and a good way beyond, in steps of 10 dB.
Axes axesOf(const std::vector<double>& hz, const filter::SchemeCheck& check) {
    const double stopDb = -check.stopLimitDb;
    return {std::log10(hz.front()), std::log10(hz.back()), 10 * std::floor(stopDb * 1.5 / 10), 5};
}

Curves curvesAt(const std::vector<double>& hz) {
    Curves curves;
    for (double f : hz) curves.logHz.push_back(std::log10(f));
    return curves;
}

// Losses from the reference of the check: a chain's largest pass-band gain.
std::vector<filter::ResponsePoint> fromReference(std::vector<filter::ResponsePoint> points,
                                                 const filter::SchemeCheck& check) {
    for (auto& point : points) point.attenuationDb -= check.referenceLossDb;
    return points;
}

// Into `file`, or with `cairo` onto that context's page.
bool drawPlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
              const Plotted& plotted, const std::vector<double>& hz, void* cairo = nullptr) {
    if (cairo) {
        plsdev("extcairo");
    } else {
        if (std::FILE* probe = std::fopen(file.c_str(), "wb")) std::fclose(probe);
        else return false;
        plsdev(deviceOf(format));
        plsfnam(file.c_str());
    }
    const PageSize page = pageSizeOf(format, paper);
    plspage(0, 0, page.width, page.height, 0, 0);
    setColours();
    plinit();
    if (cairo) pl_cmd(PLESC_DEVINIT, cairo);
    pladv(0);
    plschr(0, 0.62);
    const Axes axes = axesOf(hz, plotted.check);
    attenuationPanel(plotted, axes);
    detailPanel(plotted, detailAxes(plotted.requirements, plotted.check, axes));
    delayPanel(plotted, axes);
    plend();
    return true;
}

}  // namespace

PageSize pageSizeOf(const std::filesystem::path& format, PlotPaper paper) {
    if (std::string(deviceOf(format)) != "pdfcairo") return {};
    return paper == PlotPaper::A4 ? PageSize{842, 595} : PageSize{792, 612};
}

bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz) {
    Plotted plotted{titleOf(design), design.requirements, analysis.exact, curvesAt(hz), nullptr};
    plotted.curves.exact = fromReference(responseOf(design, hz), analysis.exact);
    if (analysis.fitted)
        plotted.curves.standard = fromReference(responseOf(analysis.fitted->design, hz), analysis.fitted->check);
    else if (analysis.standard)
        plotted.curves.standard = fromReference(responseOf(analysis.standard->design, hz), analysis.standard->check);
    if (analysis.lossy) plotted.curves.lossy = filter::response(analysis.lossy->ladder, hz);
    if (analysis.tolerance) plotted.trials = &analysis.tolerance->report;
    return drawPlot(file, format, paper, plotted, hz);
}

bool drawResponsePlotOn(void* cairo, PlotPaper paper, const filter::Design& design, const DesignAnalysis& analysis,
                        const std::vector<double>& hz) {
    Plotted plotted{titleOf(design), design.requirements, analysis.exact, curvesAt(hz), nullptr};
    plotted.curves.exact = fromReference(responseOf(design, hz), analysis.exact);
    if (analysis.fitted)
        plotted.curves.standard = fromReference(responseOf(analysis.fitted->design, hz), analysis.fitted->check);
    else if (analysis.standard)
        plotted.curves.standard = fromReference(responseOf(analysis.standard->design, hz), analysis.standard->check);
    if (analysis.lossy) plotted.curves.lossy = filter::response(analysis.lossy->ladder, hz);
    if (analysis.tolerance) plotted.trials = &analysis.tolerance->report;
    return drawPlot({}, "sheet.pdf", paper, plotted, hz, cairo);
}

bool drawResponsePlotOn(void* cairo, PlotPaper paper, const CascadeDesign& design, const std::vector<double>& hz) {
    return writeResponsePlot({}, "sheet.pdf", paper, design, hz, cairo);
}

bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const CascadeDesign& design, const std::vector<double>& hz, void* cairo) {
    const CascadeAnalysis& analysis = *design.analysis;
    Plotted plotted{titleOf(design), design.cascade.requirements, analysis.exact, curvesAt(hz), nullptr};
    plotted.curves.exact = fromReference(filter::response(design.cascade, hz), analysis.exact);
    if (analysis.fitted)
        plotted.curves.standard = fromReference(filter::response(analysis.fitted->fitted, hz), analysis.fitted->check);
    else if (analysis.standard)
        plotted.curves.standard = fromReference(filter::response(*analysis.standard, hz), *analysis.standardCheck);
    if (analysis.quality) plotted.curves.lossy = filter::response(design.built(), *analysis.quality, hz);
    if (analysis.yield) plotted.trials = &*analysis.yield;
    return drawPlot(file, format, paper, plotted, hz, cairo);
}

}  // namespace varnel::tools

// The module's entry, found by name when a plot is asked for.
extern "C" bool varnel_write_response_plot(const varnel::tools::PlotJob* job) {
    if (job->sheet) return varnel::tools::writeDesignSheet(*job);
    if (job->cascade) return varnel::tools::writeResponsePlot(*job->file, *job->format, job->paper, *job->cascade, *job->hz);
    return varnel::tools::writeResponsePlot(*job->file, *job->format, job->paper, *job->design, *job->analysis,
                                            *job->hz);
}
