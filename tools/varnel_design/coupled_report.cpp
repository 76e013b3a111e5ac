#include "tools/varnel_design/coupled_report.h"

#include <cstdio>
#include <sstream>

#include "tools/varnel_design/element_text.h"

namespace varnel::tools {

namespace {

std::string number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string couplingWords(filter::Coupling coupling) {
    return coupling == filter::Coupling::TopInductor ? "coupled resonators (top-L: series coupling inductors)"
                                                     : "coupled resonators (top-C: series coupling capacitors)";
}

std::string coupledResonatorReport(const filter::Design& design) {
    if (!design.coupled) return {};
    const filter::CoupledResonatorDesign& coupled = *design.coupled;
    const auto& c = coupled.coefficients;
    std::ostringstream out;
    out << "Coupled resonators (Dishal's method): centre " << engineeringTrimmed(coupled.centreHz, "Hz")
        << ", fractional bandwidth " << number("%.4g", 100 * c.fractionalBandwidth) << " %, every resonator "
        << engineeringTrimmed(coupled.resonatorHenry, "H") << "\n";
    out << "  from the prototype of " << number("%.4g", -coupled.designedPassDb)
        << " dB pass-band loss (the scheme's " << number("%.4g", -design.requirements.passAttenuationDb)
        << " dB less a margin for the correction)\n";
    out << "  Qe in = " << number("%.5g", c.inputQ) << ", Qe out = " << number("%.5g", c.outputQ);
    for (std::size_t i = 0; i < c.k.size(); ++i)
        out << ", k" << i + 1 << i + 2 << " = " << number("%.5g", c.k[i]);
    out << "\n";
    out << "  values corrected against the ideal band-pass response in " << coupled.correctionSteps
        << " steps: rms error " << number("%.3g", coupled.rmsErrorBeforeDb) << " dB before, "
        << number("%.3g", coupled.rmsErrorAfterDb) << " dB after\n";
    if (!coupled.meetsScheme)
        out << "  Warning: the corrected values miss the scheme by " << number("%.4g", coupled.passMissDb)
            << " dB in the pass band and " << number("%.4g", coupled.stopMissDb)
            << " dB in the stop band: the coupling and end elements hold their values at the centre only, and "
               "their frequency dependence at this bandwidth bends the response beyond what the correction can "
               "restore; a higher --order or the plain ladder (--ladder t) may meet it\n";
    return out.str();
}

}  // namespace varnel::tools
