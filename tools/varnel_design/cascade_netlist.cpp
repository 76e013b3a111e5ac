// The SPICE netlist of a cascade: its op-amps ideal or of the single-pole
// model of its GBW, its capacitors lossy when asked.

#include "tools/varnel_design/cascade_outputs.h"

#include <numbers>
#include <sstream>

#include "record/cascade_record.h"
#include "record/design_inputs.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/spice_netlist.h"

namespace varnel::tools {
namespace {

using record::familyWords;

// A capacitor's losses beside it, as for a ladder's (spice_netlist.cpp): the
// constant-Q loss BC.. across it, a current omega C / QC times its voltage at
// the analysis frequency, or the fixed parallel R RC..; the ESR RSC.. in
// series on the side of `to`.
void writeLossyCapacitor(std::ostringstream& out, const std::string& name, double farad,
                         const filter::PartQuality& quality, const std::string& from, const std::string& to) {
    const std::string across = quality.capacitorSeriesOhm > 0 ? "s" + name : to;
    out << name << " " << from << " " << across << " " << fullPrecision(farad) << "\n";
    if (quality.capacitorQ && quality.fixedAtHz)
        out << "R" << name << " " << from << " " << across << " "
            << fullPrecision(*quality.capacitorQ / (2 * std::numbers::pi * *quality.fixedAtHz * farad)) << "\n";
    else if (quality.capacitorQ)
        out << "B" << name << " " << from << " " << across << " I='v(" << from << "," << across << ")*2*pi*hertz*"
            << fullPrecision(farad) << "*" << fullPrecision(1 / *quality.capacitorQ) << "'\n";
    if (quality.capacitorSeriesOhm > 0)
        out << "RS" << name << " " << across << " " << to << " " << fullPrecision(quality.capacitorSeriesOhm) << "\n";
}

// Node names: the cascade's input "in", its output "out", a section's own
// nodes "s<section>_<node>".
std::string sectionNode(std::size_t sectionNumber, int node) {
    std::string name = std::to_string(sectionNumber);
    name.insert(0, 1, 's');
    name += '_';
    name += std::to_string(node);
    return name;
}

std::string nodeName(int node, std::size_t section, std::size_t sections, const filter::ActiveSection& s) {
    if (node == 0) return "0";
    if (node == 1) return section == 0 ? "in" : sectionNode(section, 0);
    if (node == s.outputNode) return section + 1 == sections ? "out" : sectionNode(section + 1, 0);
    return sectionNode(section + 1, node);
}

// An ideal op-amp as a nullor, exact in the modified nodal equations: the
// nullator (v+ = v-, no input current) and the norator (any output current).
void writeNullor(std::ostringstream& out, const std::string& id, const std::string& plus, const std::string& minus,
                 const std::string& output) {
    out << "VN" << id << " " << plus << " " << minus << " 0\n"
        << "FP" << id << " 0 " << plus << " VN" << id << " 1\n"
        << "FM" << id << " " << minus << " 0 VN" << id << " 1\n"
        << "FO" << id << " 0 " << output << " VN" << id << " 1\n";
}

// The sweep for a plot, then the largest pass-band gain of the simulated
// circuit itself (a sweep of 2000 points a decade over the pass bands, with
// .meas MAX over each), and the gain at every band edge from an AC analysis
// at the edge, less that largest gain: the losses as the report takes them,
// from the circuit's own peak, whatever its values and op-amps. The peak is
// carried to the edges' analyses as the text of a variable, since each
// analysis makes a plot of its own.
void writeCascadeAnalyses(std::ostringstream& out, const filter::Requirements& requirements) {
    const auto count = static_cast<std::size_t>(record::edgeCount(requirements.response));
    out << ".save v(out)\n";
    out << ".ac dec " << kSweepPointsPerDecade << " " << fullPrecision(requirements.edgeHz[0] / 2) << " "
        << fullPrecision(requirements.edgeHz[count - 1] * 2) << "\n";
    out << ".control\nset numdgt=10\nrun\n";
    // The open pass bands reach four decades further, towards their limit at
    // DC or infinity, as the report's check does.
    const std::vector<filter::BandRange> bands = filter::schemeBands(requirements);
    std::vector<filter::BandRange> passBands;
    for (filter::BandRange band : bands) {
        if (band.band != filter::Band::Pass) continue;
        if (band.fromHz == bands.front().fromHz) band.fromHz *= 1e-4;
        if (band.toHz == bands.back().toHz) band.toHz *= 1e4;
        passBands.push_back(band);
    }
    out << "ac dec 2000 " << fullPrecision(passBands.front().fromHz) << " " << fullPrecision(passBands.back().toHz)
        << "\n";
    for (std::size_t b = 0; b < passBands.size(); ++b)
        out << "meas ac passpeak" << b + 1 << " MAX vdb(out) from=" << fullPrecision(passBands[b].fromHz)
            << " to=" << fullPrecision(passBands[b].toHz) << "\n";
    if (passBands.size() == 2)
        out << "let passpeak = (passpeak1 + passpeak2 + abs(passpeak1 - passpeak2)) / 2\n";
    else
        out << "let passpeak = passpeak1\n";
    out << "set passpeakdb = \"$&passpeak\"\n";
    for (std::size_t k = 0; k < count; ++k) {
        const std::string edge = fullPrecision(requirements.edgeHz[k]);
        const std::string name = "att_f" + std::to_string(k + 1);
        out << "ac lin 1 " << edge << " " << edge << "\nlet " << name << " = db(v(out)) - ($passpeakdb)\nprint "
            << name << "\n";
    }
    out << "quit\n.endc\n";
}

}  // namespace

std::string cascadeNetlist(const filter::ActiveCascade& cascade, const std::optional<filter::PartQuality>& quality,
                           const CascadeNoise* noise) {
    std::ostringstream out;
    const auto& requirements = cascade.requirements;
    out << "VARNEL " << familyWords(requirements.approximation) << " " << record::nameOf(requirements.response)
        << ", active cascade of " << cascade.sections.size() << " sections\n";
    out << "* The source is scaled by the designed pass-band gain, so that v(out) is near 0 dB there;\n"
           "* att_fN is the gain at edge N relative to the largest pass-band gain of this circuit\n"
           "* (passpeak, measured below; -3 means 3 dB down).\n";
    if (cascade.gbwHz > 0) {
        out << "* Op-amps: a single pole, DC gain " << fullPrecision(filter::kAmplifierDcGain) << ", GBW "
            << fullPrecision(cascade.gbwHz) << " Hz\n";
        out << ".subckt opamp plus minus output\n"
            << "G1 0 x plus minus 1\n"
            << "R1 x 0 " << fullPrecision(filter::kAmplifierDcGain) << "\n"
            << "C1 x 0 " << fullPrecision(1 / (2 * std::numbers::pi * cascade.gbwHz)) << "\n"
            << "E1 output 0 x 0 1\n"
            << ".ends\n";
    } else {
        out << "* Op-amps: ideal (a nullor): the 0 V source VNa_k holds the inputs equal, FPa_k and FMa_k\n"
               "* return its current to them so that no current flows in, and FOa_k drives that current,\n"
               "* whatever it must be, into the output.\n";
    }
    if (quality)
        out << "* Lossy capacitors: BCn across Cn is the constant-Q loss omega C / QC at the AC analysis\n"
               "* frequency (hertz), RCn across Cn a fixed parallel R, RSCn in series with Cn its ESR.\n";
    if (noise) writeNoiseHeader(out, noise->opAmp, noise->band);
    out << "Vsource in 0 DC 0 AC " << fullPrecision(1 / cascade.referenceGain) << "\n";
    const std::size_t count = cascade.sections.size();
    for (std::size_t k = 0; k < count; ++k) {
        const filter::ActiveSection& s = cascade.sections[k];
        out << "* section " << k + 1 << ": " << sectionWords(s) << "\n";
        for (const filter::SectionPart& part : s.parts) {
            std::string name(1, part.kind == filter::PartKind::Resistor ? 'R' : 'C');
            name += part.name.substr(1);
            name += '_';
            name += std::to_string(k + 1);
            const std::string from = nodeName(part.from, k, count, s);
            const std::string to = nodeName(part.to, k, count, s);
            if (quality && part.kind == filter::PartKind::Capacitor)
                writeLossyCapacitor(out, name, part.value, *quality, from, to);
            else
                out << name << " " << from << " " << to << " " << fullPrecision(part.value) << "\n";
        }
        for (std::size_t a = 0; a < s.amplifiers.size(); ++a) {
            const filter::SectionAmplifier& amp = s.amplifiers[a];
            const std::string minus = nodeName(amp.minus, k, count, s);
            const std::string id = std::to_string(a + 1) + "_" + std::to_string(k + 1);
            const std::string plus = noise ? writeOpAmpNoise(out, noise->opAmp, id, nodeName(amp.plus, k, count, s), minus)
                                           : nodeName(amp.plus, k, count, s);
            const std::string output = nodeName(amp.output, k, count, s);
            if (cascade.gbwHz > 0)
                out << "X" << a + 1 << "_" << k + 1 << " " << plus << " " << minus << " " << output << " opamp\n";
            else
                writeNullor(out, id, plus, minus, output);
        }
    }
    writeCascadeAnalyses(out, requirements);
    out << ".end\n";
    return out.str();
}

}  // namespace varnel::tools
