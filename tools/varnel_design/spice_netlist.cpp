#include "tools/varnel_design/spice_netlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "record/design_inputs.h"
#include "record/element_list.h"
#include "record/gain_resistors.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

using record::NamedElement;
using record::Placement;
using record::Resonator;

// A node named by a letter and a number: "n3", "p2".
std::string node(char letter, int number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

void writeElement(std::ostringstream& out, const NamedElement& element, const std::string& from,
                  const std::string& to) {
    out << element.designator() << " " << from << " " << to << " " << fullPrecision(element.value) << "\n";
}

// The lower-case designator, for the nodes inside a lossy part: "l2a".
std::string partNode(const NamedElement& element) {
    std::string name = element.designator();
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// omega X tan(delta) as ngspice writes it in an AC analysis, where `hertz`
// is the analysis frequency: the constant-Q loss of a part of value X.
std::string constantQFactor(double value, double lossTangent) {
    return "2*pi*hertz*" + fullPrecision(value) + "*" + fullPrecision(lossTangent);
}

// An inductor from `from`: the inductor, its fixed series resistance RLn
// and its constant-Q loss BLn, a voltage omega L / QL times its current, in
// series.
void writeLossyInductor(std::ostringstream& out, const NamedElement& element, const filter::ElementLoss& loss,
                        const std::string& from, const std::string& to) {
    const bool resistor = loss.inductorSeriesOhm > 0;
    const bool constantQ = loss.inductorLossTangent > 0;
    const std::string afterInductor = resistor || constantQ ? partNode(element) + "r" : to;
    const std::string afterResistor = resistor && constantQ ? partNode(element) + "q" : to;
    writeElement(out, element, from, afterInductor);
    if (resistor)
        out << "R" << element.designator() << " " << afterInductor << " " << afterResistor << " "
            << fullPrecision(loss.inductorSeriesOhm) << "\n";
    if (constantQ)
        out << "B" << element.designator() << " " << (resistor ? afterResistor : afterInductor) << " " << to
            << " V='i(" << element.designator() << ")*" << constantQFactor(element.value, loss.inductorLossTangent)
            << "'\n";
}

// A capacitor with, across it, its fixed parallel resistance RCn and its
// constant-Q loss BCn, a current omega C / QC times its voltage, and its
// fixed series resistance RSCn (ESR) on the side of `to`.
void writeLossyCapacitor(std::ostringstream& out, const NamedElement& element, const filter::ElementLoss& loss,
                         const std::string& from, const std::string& to) {
    const std::string across = loss.capacitorSeriesOhm > 0 ? partNode(element) + "s" : to;
    writeElement(out, element, from, across);
    if (loss.capacitorParallelSiemens > 0)
        out << "R" << element.designator() << " " << from << " " << across << " "
            << fullPrecision(1 / loss.capacitorParallelSiemens) << "\n";
    if (loss.capacitorLossTangent > 0)
        out << "B" << element.designator() << " " << from << " " << across << " I='v(" << from << "," << across
            << ")*" << constantQFactor(element.value, loss.capacitorLossTangent) << "'\n";
    if (loss.capacitorSeriesOhm > 0)
        out << "RS" << element.designator() << " " << across << " " << to << " "
            << fullPrecision(loss.capacitorSeriesOhm) << "\n";
}

void writeLossyElement(std::ostringstream& out, const NamedElement& element, const filter::ElementLoss& loss,
                       const std::string& from, const std::string& to) {
    if (element.kind == record::ElementKind::Inductor) writeLossyInductor(out, element, loss, from, to);
    else writeLossyCapacitor(out, element, loss, from, to);
}

// The losses of the ladder's parts by designator (a resonator's L and C
// share the loss of their element); none for a lossless design.
using PartLosses = std::map<std::string, filter::ElementLoss>;

PartLosses partLosses(const filter::Ladder& ladder, const std::vector<filter::ElementLoss>& losses) {
    PartLosses byDesignator;
    if (losses.size() != ladder.elements.size()) return byDesignator;
    const auto named = record::namedElements(ladder);
    auto part = named.begin();
    for (std::size_t k = 0; k < ladder.elements.size(); ++k) {
        const auto kind = ladder.elements[k].kind;
        const bool resonator =
            kind != filter::LadderElementKind::Inductor && kind != filter::LadderElementKind::Capacitor;
        for (int n = resonator ? 2 : 1; n > 0; --n) byDesignator.emplace((part++)->designator(), losses[k]);
    }
    return byDesignator;
}

filter::ElementLoss lossOf(const PartLosses& losses, const NamedElement& element) {
    const auto found = losses.find(element.designator());
    return found == losses.end() ? filter::ElementLoss{} : found->second;
}

bool hasLoss(const std::vector<filter::ElementLoss>& losses) {
    return std::any_of(losses.begin(), losses.end(), [](const filter::ElementLoss& loss) {
        return loss.inductorSeriesOhm > 0 || loss.inductorLossTangent > 0 || loss.capacitorParallelSiemens > 0 ||
               loss.capacitorLossTangent > 0 || loss.capacitorSeriesOhm > 0;
    });
}

constexpr const char* kLossyPartsComment =
    "* Lossy parts: RLn in series with Ln, RCn across Cn and RSCn in series with Cn are fixed\n"
    "* resistances; BLn in series with Ln and BCn across Cn are the constant-Q losses omega L / QL\n"
    "* and omega C / QC at the AC analysis frequency (hertz).\n";

// One piece between two nodes: a series resonator puts the node `middle`
// between its L and C, a parallel one has both across.
void writePiece(std::ostringstream& out, const std::vector<NamedElement>& parts, const std::string& from,
                const std::string& to, const std::string& middle, const PartLosses& losses) {
    for (const NamedElement& part : parts) {
        const bool seriesPair = part.resonator == Resonator::Series && parts.size() == 2;
        const filter::ElementLoss loss = lossOf(losses, part);
        if (seriesPair && &part == &parts.front())
            writeLossyElement(out, part, loss, from, middle);
        else if (seriesPair)
            writeLossyElement(out, part, loss, middle, to);
        else
            writeLossyElement(out, part, loss, from, to);
    }
}

// One arm between two nodes. Two resonators joined in series meet at the
// node "j<index>"; each series resonator has its own middle node
// "m<index>" (with the piece letter when the arm has two).
void writeArm(std::ostringstream& out, const std::vector<NamedElement>& arm, const std::string& from,
              const std::string& to, const PartLosses& losses) {
    const std::string index = std::to_string(arm.front().index);
    if (arm.front().joining == filter::Joining::Single) {
        writePiece(out, arm, from, to, "m" + index, losses);
        return;
    }
    const bool inSeries = arm.front().joining == filter::Joining::Series;
    for (char piece = 'a'; piece <= 'b'; ++piece) {
        std::vector<NamedElement> parts;
        for (const NamedElement& element : arm)
            if (element.piece == piece) parts.push_back(element);
        const std::string junction = "j" + index;
        const std::string pieceFrom = inSeries && piece == 'b' ? junction : from;
        const std::string pieceTo = inSeries && piece == 'a' ? junction : to;
        writePiece(out, parts, pieceFrom, pieceTo, "m" + index + piece, losses);
    }
}

// The ladder from node "in" behind Rin to the load; returns the load's node.
std::string writeLadder(std::ostringstream& out, const filter::Ladder& ladder,
                        const std::vector<filter::ElementLoss>& elementLosses) {
    const PartLosses losses = partLosses(ladder, elementLosses);
    std::vector<std::vector<NamedElement>> arms;
    for (const NamedElement& element : record::namedElements(ladder)) {
        if (arms.empty() || arms.back().front().index != element.index) arms.emplace_back();
        arms.back().push_back(element);
    }
    const auto seriesArms = std::count_if(arms.begin(), arms.end(), [](const std::vector<NamedElement>& arm) {
        return arm.front().placement == Placement::SeriesArm;
    });
    std::string at = "in";
    long seriesSeen = 0;
    for (const auto& arm : arms) {
        if (arm.front().placement == Placement::SeriesArm) {
            const std::string next = ++seriesSeen == seriesArms ? "out" : node('n', arm.front().index);
            writeArm(out, arm, at, next, losses);
            at = next;
        } else {
            writeArm(out, arm, at, "0", losses);
        }
    }
    return at;
}

// An op amp of open-loop gain 1e8 with its gain resistors: the closed-loop
// gain A / (1 + A / 1e8) moves the response by some 1e-5 dB at most (higher
// open-loop gains drown in ngspice's rounding). At A = 1, or below, an ideal
// amplifier of gain A stands in for it.
constexpr double kOpenLoopGain = 1e8;

void writeAmplifier(std::ostringstream& out, const filter::SallenKeyChain& chain, int section,
                    const std::string& input, const std::string& output) {
    std::vector<record::GainResistor> resistors;
    for (const auto& resistor : record::gainResistors(chain))
        if (resistor.section == section) resistors.push_back(resistor);
    if (resistors.empty()) {
        out << "E" << section << " " << output << " 0 " << input << " 0 " << fullPrecision(chain.gain) << "\n";
        return;
    }
    const std::string inverting = node('g', section);
    out << "E" << section << " " << output << " 0 " << input << " " << inverting << " "
        << fullPrecision(kOpenLoopGain) << "\n";
    for (const auto& resistor : resistors)
        out << resistor.designator() << " " << (resistor.feedback ? output : inverting) << " "
            << (resistor.feedback ? inverting : "0") << " " << fullPrecision(resistor.valueOhm) << "\n";
}

// Sections from the input (the highest number) to the output; in each, the
// positions from the input side down.
std::string writeChain(std::ostringstream& out, const filter::SallenKeyChain& chain) {
    std::map<int, std::vector<NamedElement>> byPosition;
    for (const auto& element : record::namedElements(chain)) byPosition[element.index].push_back(element);
    auto sections = chain.sections;
    std::sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a.number > b.number; });
    std::string at = "in";
    for (const auto& section : sections) {
        const std::string output = section.number == 1 ? "out" : node('o', section.number);
        for (int position = section.firstPosition + section.order - 1; position >= section.firstPosition; --position) {
            const std::string next = node('p', position);
            const bool joinsInputOfAmplifier = position == section.firstPosition;
            const std::string from = joinsInputOfAmplifier ? node('p', position + 1) : at;
            auto& elements = byPosition[position];
            std::stable_partition(elements.begin(), elements.end(), [](const NamedElement& element) {
                return element.placement == Placement::SectionSeries;
            });
            for (const auto& element : elements) {
                if (element.placement == Placement::SectionSeries) writeElement(out, element, from, next);
                else if (element.placement == Placement::SectionFeedback) writeElement(out, element, next, output);
                else writeElement(out, element, next, "0");
            }
            at = next;
        }
        writeAmplifier(out, chain, section.number, at, output);
        at = output;
    }
    return at;
}

std::string titleOf(const filter::Design& design) {
    const auto& requirements = design.requirements;
    std::string title = "VARNEL ";
    title += familyName(requirements.approximation) + " ";
    title += std::string(record::nameOf(requirements.response)) + " of order " + std::to_string(design.order);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
        title += ladder->coupling != filter::Coupling::None ? ", passive coupled resonators"
                 : ladder->form == filter::LadderForm::T    ? ", passive T ladder"
                                                            : ", passive Pi ladder";
    else
        title += ", active Sallen-Key chain";
    return title;
}

}  // namespace

// The sweep for a plot, and the gain at every band edge from an AC analysis
// at exactly that frequency: a value read off the sweep would be
// interpolated, which is not exact where the response is steep.
void writeAnalyses(std::ostringstream& out, const filter::Requirements& requirements, const std::string& load) {
    const auto count = static_cast<std::size_t>(record::edgeCount(requirements.response));
    const double lowest = requirements.edgeHz[0];
    const double highest = requirements.edgeHz[count - 1];
    out << ".save v(" << load << ")\n";
    out << ".ac dec " << kSweepPointsPerDecade << " " << fullPrecision(lowest / 2) << " "
        << fullPrecision(highest * 2) << "\n";
    out << ".control\nset numdgt=10\nrun\n";
    for (std::size_t k = 0; k < count; ++k) {
        const std::string edge = fullPrecision(requirements.edgeHz[k]);
        const std::string name = "att_f" + std::to_string(k + 1);
        out << "ac lin 1 " << edge << " " << edge << "\nlet " << name << " = db(v(" << load << "))\nprint " << name
            << "\n";
    }
    out << "quit\n.endc\n";
}

std::string spiceNetlist(const filter::Design& design, const std::vector<filter::ElementLoss>& losses) {
    std::ostringstream out;
    out << titleOf(design) << "\n";
    const auto& requirements = design.requirements;
    out << "* Scheme: pass band at most " << fullPrecision(-requirements.passAttenuationDb)
        << " dB loss, stop band at least " << fullPrecision(-requirements.stopAttenuationDb) << " dB; edges in Hz:";
    for (int k = 0; k < record::edgeCount(requirements.response); ++k)
        out << " f" << k + 1 << "=" << fullPrecision(requirements.edgeHz[static_cast<std::size_t>(k)]);
    out << "\n";
    std::string load;
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) {
        out << "* The source is scaled so that v(out) is 0 dB when the load takes all the power the\n"
               "* source can give: att_fN is the transducer gain at edge N (-3 means 3 dB of loss).\n";
        out << "Vsource src 0 DC 0 AC " << fullPrecision(2 * std::sqrt(ladder->sourceOhm / ladder->loadOhm)) << "\n";
        out << "Rin src in " << fullPrecision(ladder->sourceOhm) << "\n";
        if (hasLoss(losses)) out << kLossyPartsComment;
        load = writeLadder(out, *ladder, losses);
        out << "Rout " << load << " 0 " << fullPrecision(ladder->loadOhm) << "\n";
    } else if (const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result)) {
        double passBandGain = 1;
        for (std::size_t k = 0; k < chain->sections.size(); ++k) passBandGain *= chain->gain;
        const double peakGain = passBandGain * std::pow(10, -filter::checkScheme(*chain, requirements).referenceLossDb / 20);
        out << "* The source is scaled by 1 / G so that v(out) is 0 dB at the chain's largest gain G in the\n"
               "* pass band: att_fN is the gain at edge N relative to it (-3 means 3 dB down).\n";
        out << "Vsource in 0 DC 0 AC " << fullPrecision(1 / peakGain) << "\n";
        load = writeChain(out, *chain);
    }
    writeAnalyses(out, requirements, load);
    out << ".end\n";
    return out.str();
}

}  // namespace varnel::tools
