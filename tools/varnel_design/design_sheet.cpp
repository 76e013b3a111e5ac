// The design sheet: a PDF of two landscape pages drawn with cairo. The
// first holds the title, the schematic with every part's designator and
// value, the parts list and the report (the design, the scheme check with
// its verdict and margins, the analyses asked for); the second the response
// plot, drawn onto the same document by PLplot. Text is cairo's, so it stays
// text in the PDF (selectable, with its fonts embedded as subsets).

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/varnel_design/response_plot.h"

namespace varnel::tools {
namespace {

constexpr double kMargin = 36;  // half an inch
constexpr double kGrid = 12;    // points of one schematic grid step, before scaling

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "4.702 nF", "10.00 kΩ": four significant digits.
std::string readable(double value, const std::string& unit) {
    const std::string symbol = unit == "ohm" ? "\u03a9" : unit;
    if (value == 0 || !std::isfinite(value)) return "0 " + symbol;
    static const char* const prefixes[] = {"f", "p", "n", "\u00b5", "m", "", "k", "M", "G"};
    int power = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3)), -5, 3);
    char text[48];
    std::snprintf(text, sizeof text, "%.4g", value / std::pow(1000.0, power));
    if (std::fabs(std::strtod(text, nullptr)) >= 1000 && power < 3) {
        ++power;
        std::snprintf(text, sizeof text, "%.4g", value / std::pow(1000.0, power));
    }
    return std::string(text) + " " + prefixes[power + 5] + symbol;
}

void font(cairo_t* cr, bool mono, double size, bool bold = false) {
    cairo_select_font_face(cr, mono ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void text(cairo_t* cr, double x, double y, const std::string& words) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, words.c_str());
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// A symbol drawn along (0, 0) to (4 grid steps, 0), the frame turned for a
// part that runs down.
void symbol(cairo_t* cr, schematic::SymbolKind kind) {
    const double g = kGrid;
    switch (kind) {
        case schematic::SymbolKind::Resistor:
            line(cr, 0, 0, g, 0), line(cr, 3 * g, 0, 4 * g, 0);
            cairo_rectangle(cr, g, -0.4 * g, 2 * g, 0.8 * g), cairo_stroke(cr);
            break;
        case schematic::SymbolKind::Capacitor:
            line(cr, 0, 0, 1.75 * g, 0), line(cr, 2.25 * g, 0, 4 * g, 0);
            line(cr, 1.75 * g, -0.75 * g, 1.75 * g, 0.75 * g), line(cr, 2.25 * g, -0.75 * g, 2.25 * g, 0.75 * g);
            break;
        case schematic::SymbolKind::Inductor:
            line(cr, 0, 0, 0.67 * g, 0), line(cr, 3.33 * g, 0, 4 * g, 0);
            for (int k = 0; k < 4; ++k) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, (1 + 2 * k) * g / 3, 0, g / 3, M_PI, 2 * M_PI);
            }
            cairo_stroke(cr);
            break;
        default:  // the source
            line(cr, 0, 0, g, 0), line(cr, 3 * g, 0, 4 * g, 0);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2 * g, 0, g, 0, 2 * M_PI);
            cairo_stroke(cr);
    }
}

void drawPart(cairo_t* cr, const schematic::Part& part) {
    const double x = part.at.x * kGrid, y = part.at.y * kGrid;
    using schematic::SymbolKind;
    if (part.kind == SymbolKind::Ground) {
        line(cr, x, y, x, y + 0.7 * kGrid);
        line(cr, x - 0.7 * kGrid, y + 0.7 * kGrid, x + 0.7 * kGrid, y + 0.7 * kGrid);
        line(cr, x - 0.4 * kGrid, y + kGrid, x + 0.4 * kGrid, y + kGrid);
        return;
    }
    font(cr, false, 0.7 * kGrid);
    if (part.kind == SymbolKind::OpAmp || part.kind == SymbolKind::Buffer) {
        cairo_move_to(cr, x, y), cairo_line_to(cr, x, y + 4 * kGrid), cairo_line_to(cr, x + 4 * kGrid, y + 2 * kGrid);
        cairo_close_path(cr), cairo_stroke(cr);
        if (part.kind == SymbolKind::OpAmp) text(cr, x + 0.2 * kGrid, y + 1.3 * kGrid, "+"), text(cr, x + 0.2 * kGrid, y + 3.3 * kGrid, "\u2212");
        else text(cr, x + 0.3 * kGrid, y + 2.3 * kGrid, "\u00d71");
        text(cr, x + 1.6 * kGrid, y - 0.3 * kGrid, part.designator);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    const bool down = part.direction == schematic::Direction::Down;
    if (down) cairo_rotate(cr, M_PI / 2);
    symbol(cr, part.kind);
    cairo_restore(cr);
    const std::string value = part.kind == SymbolKind::Source ? "AC" : readable(part.value, part.unit);
    if (down) {
        text(cr, x + 1.2 * kGrid, y + 1.8 * kGrid, part.designator);
        text(cr, x + 1.2 * kGrid, y + 2.8 * kGrid, value);
    } else {
        cairo_text_extents_t e;
        cairo_text_extents(cr, part.designator.c_str(), &e);
        text(cr, x + 2 * kGrid - e.x_advance / 2, y - 1.7 * kGrid, part.designator);
        cairo_text_extents(cr, value.c_str(), &e);
        text(cr, x + 2 * kGrid - e.x_advance / 2, y - 0.8 * kGrid, value);
    }
}

// The schematic scaled into the box from (x, y), its width and height; the
// height it takes.
double drawSchematic(cairo_t* cr, const schematic::Schematic& drawing, double x, double y, double width, double height) {
    const double scale = std::min({width / (drawing.width * kGrid), height / (drawing.height * kGrid), 1.6});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_line_width(cr, 1.0);
    for (const auto& wire : drawing.wires)
        line(cr, wire.from.x * kGrid, wire.from.y * kGrid, wire.to.x * kGrid, wire.to.y * kGrid);
    for (const auto& part : drawing.parts) drawPart(cr, part);
    font(cr, false, 0.7 * kGrid);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    for (const auto& label : drawing.labels) text(cr, label.at.x * kGrid, label.at.y * kGrid, label.text);
    cairo_restore(cr);
    return drawing.height * kGrid * scale;
}

// Lines of monospaced text in as many columns (up to 3) as give the
// largest size that fits the box.
void drawColumns(cairo_t* cr, const std::vector<std::string>& lines, double x, double y, double width, double height,
                 double largest) {
    std::size_t longest = 1;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    const auto sizeWith = [&](int columns) {
        const std::size_t perColumn = (lines.size() + columns - 1) / columns;
        return std::min({largest, height / (static_cast<double>(std::max<std::size_t>(perColumn, 1)) * 1.2),
                         width / columns / (static_cast<double>(longest) * 0.62 + 2)});
    };
    int columns = 1;
    for (int c = 2; c <= 3; ++c)
        if (sizeWith(c) > sizeWith(columns)) columns = c;
    const double size = sizeWith(columns);
    const std::size_t perColumn = (lines.size() + columns - 1) / columns;
    font(cr, true, size);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t k = 0; k < lines.size(); ++k)
        text(cr, x + static_cast<double>(k / perColumn) * width / columns,
             y + size + static_cast<double>(k % perColumn) * size * 1.2, lines[k]);
}

// Lines longer than `width` broken at spaces, the rest indented, so that
// one long line (the transmission zeros of a high order) does not make all
// the text small.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, std::size_t width) {
    std::vector<std::string> out;
    for (std::string line : lines) {
        while (line.size() > width) {
            const std::size_t cut = line.rfind(' ', width);
            if (cut == std::string::npos || cut < 8) break;
            out.push_back(line.substr(0, cut));
            line = "      " + line.substr(cut + 1);
        }
        out.push_back(line);
    }
    return out;
}

// The parts list as "L1   12.00 µH" lines.
std::vector<std::string> partsLines(const std::string& csv) {
    std::vector<std::string> lines;
    for (const auto& row : linesOf(csv)) {
        std::istringstream fields(row);
        std::string designator, value, unit;
        std::getline(fields, designator, ',');
        std::getline(fields, value, ',');
        std::getline(fields, unit, ',');
        if (designator == "designator") continue;
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        std::string shown = unit == "op-amps" ? value + " op-amps" : end && *end == 0 ? readable(number, unit) : value;
        designator.resize(std::max<std::size_t>(designator.size(), 7), ' ');
        lines.push_back(designator + shown);
    }
    return lines;
}

}  // namespace

bool writeDesignSheet(const PlotJob& job) {
    const PageSize page = pageSizeOf("sheet.pdf", job.paper);
    cairo_surface_t* surface = cairo_pdf_surface_create(job.file->c_str(), page.width, page.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    const double width = page.width - 2 * kMargin;
    const auto& drawing = *job.sheet->schematic;
    cairo_set_source_rgb(cr, 0, 0, 0);
    font(cr, false, 14, true);
    text(cr, kMargin, kMargin + 8, drawing.title);
    const double schematicTop = kMargin + 24;
    const double schematicBottom =
        schematicTop + drawSchematic(cr, drawing, kMargin, schematicTop, width, page.height * 0.5 - schematicTop) + 8;
    cairo_set_source_rgb(cr, 0, 0, 0);
    font(cr, false, 9, true);
    text(cr, kMargin, schematicBottom + 12, "Parts");
    text(cr, kMargin + width * 0.36, schematicBottom + 12, "Design, check and analyses");
    const double boxTop = schematicBottom + 18;
    const double boxHeight = page.height - kMargin - boxTop;
    const auto parts = partsLines(job.sheet->parts);
    drawColumns(cr, parts, kMargin, boxTop, width * 0.34, boxHeight, 8);
    const auto report = wrapped(linesOf(job.sheet->report), 100);
    drawColumns(cr, report, kMargin + width * 0.36, boxTop, width * 0.64, boxHeight, 7);
    cairo_show_page(cr);
    const bool plotted = job.cascade ? drawResponsePlotOn(cr, job.paper, *job.cascade, *job.hz)
                                     : drawResponsePlotOn(cr, job.paper, *job.design, *job.analysis, *job.hz);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return plotted && written;
}

}  // namespace varnel::tools
