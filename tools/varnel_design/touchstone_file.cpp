#include "tools/varnel_design/touchstone_file.h"

#include <cstdio>
#include <sstream>

#include "varnel/filter/analysis/scattering.h"
#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

void writeNumber(std::ostringstream& out, double value) {
    char text[32];
    std::snprintf(text, sizeof text, " %.12e", value);
    out << text;
}

void writePair(std::ostringstream& out, std::complex<double> value) {
    writeNumber(out, value.real());
    writeNumber(out, value.imag());
}

}  // namespace

std::string touchstoneText(const filter::Design& design, const filter::LossyLadder& ladder,
                           std::optional<double> referenceOhm) {
    const double port1 = referenceOhm.value_or(ladder.ladder.sourceOhm);
    const double port2 = referenceOhm.value_or(ladder.ladder.loadOhm);
    std::ostringstream out;
    out << "! VARNEL " << familyName(design.requirements.approximation) << " ladder of order " << design.order
        << ": S-parameters of the ladder without Rin and Rout\n";
    out << "! Port 1 at the source side, referenced to " << fullPrecision(port1) << " ohm; port 2 at the load, to "
        << fullPrecision(port2) << " ohm\n";
    if (port1 != port2)
        out << "! Touchstone version 1 states one reference: the option line gives port 1's; port 2's is "
            << fullPrecision(port2) << " ohm\n";
    out << "# HZ S RI R " << fullPrecision(port1) << "\n";
    for (const auto& point : filter::scattering(ladder, port1, port2, plotFrequencies(design.requirements))) {
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%.12e", point.frequencyHz);
        out << frequency;
        writePair(out, point.s11);
        writePair(out, point.s21);
        writePair(out, point.s12);
        writePair(out, point.s22);
        out << "\n";
    }
    return out.str();
}

}  // namespace varnel::tools
