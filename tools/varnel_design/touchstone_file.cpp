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
    // Version 1 states one reference for every port, and readers apply it to
    // each: where Rout differs from Rin both ports are referenced to Rin (the
    // data renormalised to it), so that a reader reads S21 and S22 right.
    const double reference = referenceOhm.value_or(ladder.ladder.sourceOhm);
    std::ostringstream out;
    out << "! VARNEL " << familyName(design.requirements.approximation) << " ladder of order " << design.order
        << ": S-parameters of the ladder without Rin and Rout\n";
    out << "! Port 1 at the source side, referenced to " << fullPrecision(reference)
        << " ohm; port 2 at the load, to " << fullPrecision(reference) << " ohm\n";
    if (!referenceOhm && ladder.ladder.loadOhm != ladder.ladder.sourceOhm)
        out << "! Both ports share the reference of the option line; the ladder's load is Rout = "
            << fullPrecision(ladder.ladder.loadOhm) << " ohm, so S22 and S21 include its mismatch to "
            << fullPrecision(reference) << " ohm\n";
    out << "# HZ S RI R " << fullPrecision(reference) << "\n";
    for (const auto& point : filter::scattering(ladder, reference, reference, plotFrequencies(design.requirements))) {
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
