#include "tools/varnel_design/response_plot.h"

#include <plplot/plplot.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "record/design_inputs.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/plot_axis.h"
#include "tools/varnel_design/plot_png.h"

namespace varnel::tools {
namespace {

// Colour numbers of PLplot's first colour map.
enum Colour : PLINT { Background, Ink, Forbidden, Wall, Exact, Standard, Trials, Grid, Edge, Lossy, Fitted };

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
    plscol0a(Fitted, 0, 150, 150, 1.0);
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

// The page's measures, for what is placed by its size: label characters on
// an axis, the legend's distance from the tick labels, the marks' radius.
struct PageMeasure {
    double widthMm = 0;
    double heightMm = 0;
    double charHeightMm = 0;
    PageSize points;
};

PageMeasure pageMeasure(const PageSize& points) {
    PageMeasure measure;
    PLFLT xmin = 0, xmax = 0, ymin = 0, ymax = 0, defaultHeight = 0, height = 0;
    plgspa(&xmin, &xmax, &ymin, &ymax);
    plgchr(&defaultHeight, &height);
    return {xmax - xmin, ymax - ymin, height, points};
}

// The width of a label's character: digits and most letters of the cairo
// output's sans font are about 0.75 of PLplot's character height wide.
constexpr double kCharWidth = 0.75;

double axisChars(const PageMeasure& page, double panelWidth) {
    return panelWidth * page.widthMm / (kCharWidth * page.charHeightMm);
}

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
// `charLog`: a character's height on the frequency axis, in decades.
void drawScheme(const filter::Requirements& requirements, const filter::SchemeCheck& check, const Axes& axes,
                double charLog) {
    const double passDb = -check.passLimitDb;
    const double stopDb = -check.stopLimitDb;
    const auto bands = filter::schemeBands(requirements);
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const auto& band = bands[k];
        const bool pass = band.band == filter::Band::Pass;
        // The bands open towards 0 and infinity reach beyond the window.
        const double from = k == 0 ? axes.fromLog : std::max(std::log10(band.fromHz), axes.fromLog);
        const double to = k + 1 == bands.size() ? axes.toLog : std::min(std::log10(band.toHz), axes.toLog);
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
        const double textY = pass ? level - 2 * beside : level + beside;
        // In a band too narrow for it, the level stands beside the band.
        const double textLog = std::strlen(text) * kCharWidth * charLog;
        if (to - from > 1.2 * textLog) plptex(from + std::max((to - from) * 0.04, 0.6 * charLog), textY, 1, 0, 0, text);
        else if (to + textLog * 1.1 < axes.toLog) plptex(to + textLog * 0.1, textY, 1, 0, 0, text);
        else plptex(from - textLog * 0.1, textY, 1, 0, 1, text);
    }
}

// The edges as dashed lines; their names above the panel, a row higher
// where two would run into each other.
void markEdges(const filter::Requirements& requirements, const Axes& axes, double chars, bool named) {
    pllsty(2);
    plcol0(Edge);
    const int count = record::edgeCount(requirements.response);
    double lastAt[2] = {-1e9, -1e9};
    for (int k = 0; k < count; ++k) {
        const double x = std::log10(requirements.edgeHz[static_cast<std::size_t>(k)]);
        if (x < axes.fromLog || x > axes.toLog) continue;
        pljoin(x, axes.bottom, x, axes.top);
        if (!named) continue;
        const double share = (x - axes.fromLog) / (axes.toLog - axes.fromLog);
        const int row = share * chars - lastAt[0] >= 4 ? 0 : 1;
        lastAt[row] = share * chars;
        std::string name(1, 'f');
        name += std::to_string(k + 1);
        plmtex("t", row == 0 ? 0.6 : 1.7, share, 0.5, name.c_str());
    }
    pllsty(1);
}

// Ticks and grid of the frequency axis, labelled where `labelled`.
void frequencyAxis(const Axes& axes, double chars, bool labelled) {
    const auto ticks = frequencyTicks(std::pow(10.0, axes.fromLog), std::pow(10.0, axes.toLog), chars);
    const double tickDb = (axes.top - axes.bottom) * 0.012;
    for (const auto& tick : ticks) {
        const double x = std::log10(tick.hz);
        plcol0(Grid);
        if (tick.labelled) pljoin(x, axes.bottom, x, axes.top);
        plcol0(Ink);
        const double length = tick.labelled ? 2 * tickDb : tickDb;
        pljoin(x, axes.bottom, x, axes.bottom + length);
        pljoin(x, axes.top, x, axes.top - length);
        if (labelled && tick.labelled)
            plmtex("b", 1.6, (x - axes.fromLog) / (axes.toLog - axes.fromLog), 0.5, tick.label.c_str());
    }
    plcol0(Grid);
    plbox("", 0, 0, "g", 0, 0);
    plcol0(Ink);
    plbox("bc", 0, 0, "bcnstv", 0, 0);
}

struct Curve {
    std::string name;  // in the legend
    Colour colour = Exact;
    double width = 2;
    std::vector<filter::ResponsePoint> points;
    std::vector<double> namedHz;  // the worst points the report names on it
};

// What the plot draws of a ladder, a chain or a cascade: its losses from the
// reference of its check (a chain's or cascade's largest pass-band gain).
struct Plotted {
    std::string title;
    filter::Requirements requirements;
    filter::SchemeCheck check;  // of the exact values: the limits drawn
    std::vector<double> logHz;
    std::vector<Curve> curves;  // the exact values first
    const filter::YieldReport* trials = nullptr;  // its envelope over the plot's frequencies
};

std::vector<double> attenuations(const std::vector<filter::ResponsePoint>& points) {
    std::vector<double> db;
    for (const auto& point : points) db.push_back(-point.attenuationDb);
    return db;
}

bool hasTrials(const Plotted& plotted) { return plotted.trials && !plotted.trials->envelopeHz.empty(); }

// Below the panel, clear of its tick labels; returns the legend's lowest
// point as a share of the page.
double legend(const Plotted& plotted, const PageMeasure& page) {
    std::vector<PLINT> options{PL_LEGEND_COLOR_BOX};
    std::vector<std::string> texts{"forbidden by the scheme"};
    std::vector<PLINT> colours{Forbidden};
    for (const auto& curve : plotted.curves) {
        options.push_back(PL_LEGEND_LINE);
        texts.push_back(curve.name);
        colours.push_back(curve.colour);
    }
    if (hasTrials(plotted)) {
        options.push_back(PL_LEGEND_COLOR_BOX);
        texts.push_back("tolerance trials, min to max");
        colours.push_back(Trials);
    }
    options.push_back(PL_LEGEND_LINE);
    texts.push_back("o  worst points named in the report");
    colours.push_back(Background);
    const auto n = static_cast<PLINT>(texts.size());
    std::vector<const char*> pointers;
    for (const auto& text : texts) pointers.push_back(text.c_str());
    std::vector<PLINT> patterns(texts.size(), 0), styles(texts.size(), 1), symbolNumbers(texts.size(), 1);
    std::vector<PLFLT> boxScales(texts.size(), 0.8), widths(texts.size(), 1), lineWidths(texts.size(), 2.5);
    std::vector<PLFLT> symbolScales(texts.size(), 1);
    std::vector<PLINT> ink(texts.size(), Ink);
    std::vector<const char*> symbols(texts.size(), "");
    const auto& panel = kAttenuationViewport;
    const double panelHeightMm = (panel.top - panel.bottom) * page.heightMm;
    const double below = 3.2 * page.charHeightMm / panelHeightMm;
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_BOTTOM | PL_POSITION_OUTSIDE, 0, below, 0.04, Background, Ink, 1, (n + 1) / 2, 2, n,
             options.data(), 1.0, 0.6, 2.6, 0.0, ink.data(), pointers.data(), colours.data(), patterns.data(),
             boxScales.data(), widths.data(), colours.data(), styles.data(), lineWidths.data(), colours.data(),
             symbolScales.data(), symbolNumbers.data(), symbols.data());
    return panel.bottom - (below + height) * (panel.top - panel.bottom);
}

// The green band from the least to the largest attenuation of the tolerance trials.
void drawTrials(const Plotted& plotted) {
    if (!hasTrials(plotted)) return;
    const auto& report = *plotted.trials;
    std::vector<double> least, most;
    for (double db : report.envelopeMinDb) most.push_back(-db);
    for (double db : report.envelopeMaxDb) least.push_back(-db);
    plcol0(Trials);
    fillBetween(plotted.logHz, least, most);
}

// The curve's attenuation at `hz`, between its samples on the log axis.
double attenuationAt(const Plotted& plotted, const Curve& curve, double hz) {
    const double x = std::log10(hz);
    const auto& xs = plotted.logHz;
    const auto above = std::lower_bound(xs.begin(), xs.end(), x);
    if (above == xs.begin()) return -curve.points.front().attenuationDb;
    if (above == xs.end()) return -curve.points.back().attenuationDb;
    const auto k = static_cast<std::size_t>(above - xs.begin());
    const double t = (x - xs[k - 1]) / (xs[k] - xs[k - 1]);
    return -((1 - t) * curve.points[k - 1].attenuationDb + t * curve.points[k].attenuationDb);
}

// A circle of kMarkRadius points around each named point of the curve.
void markNamedPoints(const Plotted& plotted, const Curve& curve, const Axes& axes, const Viewport& panel,
                     const PageMeasure& page) {
    const double radiusX = kMarkRadius / ((panel.right - panel.left) * page.points.width) * (axes.toLog - axes.fromLog);
    const double radiusY = kMarkRadius / ((panel.top - panel.bottom) * page.points.height) * (axes.top - axes.bottom);
    for (double hz : curve.namedHz) {
        const double x = std::log10(hz);
        const double y = attenuationAt(plotted, curve, hz);
        if (x < axes.fromLog || x > axes.toLog || y < axes.bottom || y > axes.top) continue;
        std::vector<double> xs, ys;
        for (int k = 0; k <= 24; ++k) {
            const double angle = 2 * std::numbers::pi * k / 24;
            xs.push_back(x + radiusX * std::cos(angle));
            ys.push_back(y + radiusY * std::sin(angle));
        }
        line(xs, ys, curve.colour, kMarkWidth);
    }
}

// What the full view and the pass-band detail both show: the scheme, the
// trials' envelope, the edges, every attenuation curve and its named points.
void drawAttenuations(const Plotted& plotted, const Axes& axes, const Viewport& panel, const PageMeasure& page) {
    plwind(axes.fromLog, axes.toLog, axes.bottom, axes.top);
    const double chars = axisChars(page, panel.right - panel.left);
    drawScheme(plotted.requirements, plotted.check, axes, (axes.toLog - axes.fromLog) / (chars * kCharWidth));
    drawTrials(plotted);
    frequencyAxis(axes, chars, true);
    markEdges(plotted.requirements, axes, chars, true);
    for (const auto& curve : plotted.curves) line(plotted.logHz, attenuations(curve.points), curve.colour, curve.width);
    for (const auto& curve : plotted.curves) markNamedPoints(plotted, curve, axes, panel, page);
}

double attenuationPanel(const Plotted& plotted, const Axes& axes, const PageMeasure& page) {
    viewport(kAttenuationViewport);
    drawAttenuations(plotted, axes, kAttenuationViewport, page);
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, "Attenuation (dB, 0 = no loss)");
    plmtex("t", 3.0, 0.0, 0.0, plotted.title.c_str());
    return legend(plotted, page);
}

// The pass bands and a little on either side, and the attenuation from just
// above 0 dB to somewhat below the pass-band limit, so that the ripple and
// its margin against the limit can be read; widened to every curve and
// named point the full view shows in the pass bands.
Axes detailAxes(const Plotted& plotted, const Axes& full) {
    double fromLog = full.toLog, toLog = full.fromLog;
    const auto bands = filter::schemeBands(plotted.requirements);
    for (const auto& band : bands)
        if (band.band == filter::Band::Pass) {
            fromLog = std::min(fromLog, std::max(std::log10(band.fromHz), full.fromLog));
            toLog = std::max(toLog, std::min(std::log10(band.toHz), full.toLog));
        }
    const double widen = std::max(0.08 * (toLog - fromLog), 0.002);
    const double limit = std::abs(plotted.check.passLimitDb);
    Axes detail{std::max(full.fromLog, fromLog - widen), std::min(full.toLog, toLog + widen), -kDetailDepth * limit,
                kDetailHeadroom * limit};
    auto inPassBand = [&](double hz) {
        return std::any_of(bands.begin(), bands.end(), [&](const filter::BandRange& band) {
            const double x = std::log10(hz);
            return band.band == filter::Band::Pass && hz >= band.fromHz && hz <= band.toHz && x >= full.fromLog &&
                   x <= full.toLog;
        });
    };
    double lowest = detail.bottom, highest = detail.top;
    for (const auto& curve : plotted.curves)
        for (const auto& point : curve.points)
            if (inPassBand(point.frequencyHz)) {
                lowest = std::min(lowest, -point.attenuationDb);
                highest = std::max(highest, -point.attenuationDb);
            }
    const double room = 0.08 * (highest - lowest);
    if (lowest < detail.bottom) detail.bottom = lowest - room;
    if (highest > detail.top) detail.top = highest + room;
    return detail;
}

void detailPanel(const Plotted& plotted, const Axes& axes, const PageMeasure& page) {
    viewport(kDetailViewport);
    drawAttenuations(plotted, axes, kDetailViewport, page);
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, "Attenuation (dB)");
    plmtex("t", 3.0, 0.5, 0.5, "Pass band in detail");
}

// The group delay in the unit that suits its largest value in the window.
void delayPanel(const Plotted& plotted, Axes axes, double top, const PageMeasure& page) {
    double longest = 0;
    for (const auto& curve : plotted.curves)
        for (const auto& point : curve.points) {
            const double x = std::log10(point.frequencyHz);
            if (x >= axes.fromLog && x <= axes.toLog) longest = std::max(longest, point.groupDelaySeconds);
        }
    const std::array<std::pair<double, const char*>, 4> units{
        {{1, "s"}, {1e-3, "ms"}, {1e-6, "\u00b5s"}, {1e-9, "ns"}}};
    auto unit = units.back();
    for (const auto& candidate : units)
        if (longest >= candidate.first) {
            unit = candidate;
            break;
        }
    axes.bottom = 0;
    axes.top = std::max(longest / unit.first * 1.1, 1e-12);
    Viewport panel = kDelayViewport;
    panel.top = std::min(panel.top, top);
    viewport(panel);
    plwind(axes.fromLog, axes.toLog, axes.bottom, axes.top);
    const double chars = axisChars(page, panel.right - panel.left);
    frequencyAxis(axes, chars, true);
    markEdges(plotted.requirements, axes, chars, false);
    for (const auto& curve : plotted.curves) {
        std::vector<double> delay;
        for (const auto& point : curve.points) delay.push_back(point.groupDelaySeconds / unit.first);
        line(plotted.logHz, delay, curve.colour, curve.width);
    }
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, (std::string("Group delay (") + unit.second + ")").c_str());
    plmtex("b", 3.2, 0.5, 0.5, "Frequency");
}

// The window of the edges and the named points; down to the stop-band limit
// and a good way beyond, in steps of 10 dB, and below every named point.
Axes axesOf(const Plotted& plotted) {
    std::vector<double> named;
    for (const auto& curve : plotted.curves) named.insert(named.end(), curve.namedHz.begin(), curve.namedHz.end());
    const FrequencyWindow window = plotWindow(plotted.requirements, named);
    Axes axes{std::log10(window.fromHz), std::log10(window.toHz), 10 * std::floor(-plotted.check.stopLimitDb * 1.5 / 10),
              5};
    for (const auto& curve : plotted.curves)
        for (double hz : curve.namedHz)
            axes.bottom = std::min(axes.bottom, 10 * std::floor((attenuationAt(plotted, curve, hz) - 5) / 10));
    return axes;
}

std::vector<double> logsOf(const std::vector<double>& hz) {
    std::vector<double> logs;
    for (double f : hz) logs.push_back(std::log10(f));
    return logs;
}

// Losses from the reference of the check: a chain's largest pass-band gain.
std::vector<filter::ResponsePoint> fromReference(std::vector<filter::ResponsePoint> points,
                                                 const filter::SchemeCheck& check) {
    for (auto& point : points) point.attenuationDb -= check.referenceLossDb;
    return points;
}

// The plotting library writes its file itself and reports no write error,
// so a full disk would leave a cut or empty plot that looks written. The
// plot is therefore made in memory and copied into the file here, where
// every write is checked; errno tells why a copy failed.
bool copyInto(int memory, const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    char buffer[65536];
    bool written = true;
    for (off_t offset = 0; written;) {
        const ssize_t got = ::pread(memory, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            written = got == 0 && offset > 0;
            break;
        }
        offset += got;
        written = std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) == static_cast<std::size_t>(got);
    }
    written = std::fflush(out) == 0 && written;
    const int error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written) errno = error;
    return written && closed;
}

std::vector<double> namedOf(const filter::SchemeCheck& check) { return {check.worstPassHz, check.leastStopHz}; }

void drawPanels(const Plotted& plotted, const PageSize& size) {
    const PageMeasure page = pageMeasure(size);
    const Axes axes = axesOf(plotted);
    const double legendBottom = attenuationPanel(plotted, axes, page);
    detailPanel(plotted, detailAxes(plotted, axes), page);
    delayPanel(plotted, axes, legendBottom - 1.5 * page.charHeightMm / page.heightMm, page);
}

// The response plot's page; `plotted` outlives the drawing.
PlotPage pageOf(const Plotted& plotted) {
    return {setColours, [&plotted](const PageSize& size) { drawPanels(plotted, size); }};
}

Plotted plottedOf(std::string title, const filter::Requirements& requirements, const filter::SchemeCheck& check,
                  const std::vector<double>& hz, std::string exactName,
                  std::vector<filter::ResponsePoint> exactPoints) {
    Plotted plotted{std::move(title), requirements, check, logsOf(hz), {}, nullptr};
    plotted.curves.push_back({std::move(exactName), Exact, 2.5, fromReference(std::move(exactPoints), check),
                              namedOf(check)});
    return plotted;
}

std::string seriesText(const filter::SeriesByKind& series) { return filter::seriesByKindName(series); }

}  // namespace

PageSize pageSizeOf(const std::filesystem::path& format, PlotPaper paper) {
    if (std::string(deviceOf(format)) != "pdfcairo") return {};
    return paper == PlotPaper::A4 ? PageSize{842, 595} : PageSize{792, 612};
}

bool drawPlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
              const PlotPage& plot, void* cairo) {
    const PageSize page = pageSizeOf(format, paper);
    auto draw = [&] {
        pladv(0);
        plschr(0, kTextScale * page.height / kPlotHeight);
        plot.panels(page);
        plend();
    };
    if (cairo) {
        plsdev("extcairo");
        plspage(0, 0, page.width, page.height, 0, 0);
        plot.colours();
        plinit();
        pl_cmd(PLESC_DEVINIT, cairo);
        draw();
        return true;
    }
    if (std::string(deviceOf(format)) == "pngcairo") {
        // Drawn into memory and written with fast compression.
        RgbPicture picture{page.width, page.height, {}};
        picture.rgb.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 3, 255);
        plsdev("memcairo");
        plsmem(page.width, page.height, picture.rgb.data());
        plot.colours();
        plinit();
        draw();
        return writeFastPng(file, picture);
    }
    const int memory = ::memfd_create("varnel-plot", MFD_CLOEXEC);
    if (memory < 0) return false;
    plsdev(deviceOf(format));
    plsfnam(("/proc/self/fd/" + std::to_string(memory)).c_str());
    plspage(0, 0, page.width, page.height, 0, 0);
    plot.colours();
    plinit();
    draw();
    const bool copied = copyInto(memory, file);
    const int error = errno;
    ::close(memory);
    errno = error;
    return copied;
}

namespace {

Plotted plottedOfLadder(const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz) {
    Plotted plotted =
        plottedOf(titleOf(design), design.requirements, analysis.exact, hz, "exact values", responseOf(design, hz));
    if (analysis.standard)
        plotted.curves.push_back({"nearest " + seriesText(analysis.standard->series) + " values", Standard, 2,
                                  fromReference(responseOf(analysis.standard->design, hz), analysis.standard->check),
                                  namedOf(analysis.standard->check)});
    if (analysis.fitted)
        plotted.curves.push_back({"fitted " + seriesText(analysis.standard->series) + " values", Fitted, 2,
                                  fromReference(responseOf(analysis.fitted->design, hz), analysis.fitted->check),
                                  namedOf(analysis.fitted->check)});
    if (analysis.lossy)
        plotted.curves.push_back({"lossy parts", Lossy, 2, filter::response(analysis.lossy->ladder, hz),
                                  namedOf(analysis.lossy->check)});
    if (analysis.tolerance) plotted.trials = &analysis.tolerance->report;
    return plotted;
}

}  // namespace

bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const filter::Design& design, const DesignAnalysis& analysis, const std::vector<double>& hz) {
    return drawPlot(file, format, paper, pageOf(plottedOfLadder(design, analysis, hz)));
}

bool drawResponsePlotOn(void* cairo, PlotPaper paper, const filter::Design& design, const DesignAnalysis& analysis,
                        const std::vector<double>& hz) {
    return drawPlot({}, "sheet.pdf", paper, pageOf(plottedOfLadder(design, analysis, hz)), cairo);
}

bool drawResponsePlotOn(void* cairo, PlotPaper paper, const CascadeDesign& design, const std::vector<double>& hz) {
    return writeResponsePlot({}, "sheet.pdf", paper, design, hz, cairo);
}

bool writeResponsePlot(const std::filesystem::path& file, const std::filesystem::path& format, PlotPaper paper,
                       const CascadeDesign& design, const std::vector<double>& hz, void* cairo) {
    const CascadeAnalysis& analysis = *design.analysis;
    const double gbwHz = design.cascade.gbwHz;
    Plotted plotted = plottedOf(titleOf(design), design.cascade.requirements, analysis.exact, hz,
                                gbwHz > 0 ? "exact values, op-amp GBW " + engineeringTrimmed(gbwHz, "Hz")
                                          : "exact values",
                                filter::response(design.cascade, hz));
    const std::string series = analysis.series ? seriesText(*analysis.series) : "standard";
    if (analysis.standard)
        plotted.curves.push_back({"nearest " + series + " values", Standard, 2,
                                  fromReference(filter::response(*analysis.standard, hz), *analysis.standardCheck),
                                  namedOf(*analysis.standardCheck)});
    if (analysis.fitted)
        plotted.curves.push_back({"fitted " + series + " values", Fitted, 2,
                                  fromReference(filter::response(analysis.fitted->fitted, hz), analysis.fitted->check),
                                  namedOf(analysis.fitted->check)});
    if (analysis.quality)
        plotted.curves.push_back({"lossy capacitors", Lossy, 2, filter::response(design.built(), *analysis.quality, hz),
                                  analysis.lossyCheck ? namedOf(*analysis.lossyCheck) : std::vector<double>{}});
    if (analysis.yield) plotted.trials = &*analysis.yield;
    return drawPlot(file, format, paper, pageOf(plotted), cairo);
}

}  // namespace varnel::tools

// The module's entry, found by name when a plot is asked for.
extern "C" bool varnel_write_response_plot(const varnel::tools::PlotJob* job) {
    if (job->sheet) return varnel::tools::writeDesignSheet(*job);
    if (job->cascade) return varnel::tools::writeResponsePlot(*job->file, *job->format, job->paper, *job->cascade, *job->hz);
    return varnel::tools::writeResponsePlot(*job->file, *job->format, job->paper, *job->design, *job->analysis,
                                            *job->hz);
}
