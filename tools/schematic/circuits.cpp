// The circuits of the designs as the netlist builds them, handed to the
// layouts: a ladder as it is, the Sallen-Key chain and the cascade as
// sections of parts between named nodes.

#include <algorithm>
#include <map>

#include "record/cascade_record.h"
#include "record/design_inputs.h"
#include "record/element_list.h"
#include "record/gain_resistors.h"
#include "tools/schematic/layouts.h"

namespace varnel::schematic {
namespace {

using record::NamedElement;
using record::Placement;

std::string responseTitle(const filter::Requirements& requirements, int order) {
    return record::familyWords(requirements.approximation) + " " + std::string(record::nameOf(requirements.response)) +
           " of order " + std::to_string(order);
}

SymbolKind symbolOf(record::ElementKind kind) {
    return kind == record::ElementKind::Capacitor ? SymbolKind::Capacitor
           : kind == record::ElementKind::Inductor ? SymbolKind::Inductor
                                                   : SymbolKind::Resistor;
}

// A letter and a text, "p3", "s2_4" (built in place: GCC 12 warns falsely
// of a literal added to a temporary string).
std::string named(char letter, const std::string& rest) {
    std::string name(1, letter);
    name += rest;
    return name;
}

Branch branchOf(const NamedElement& element, std::string from, std::string to) {
    return {symbolOf(element.kind), element.designator(), element.value, record::baseUnitOf(element.kind),
            std::move(from), std::move(to)};
}

// The chain from its input (the highest section number) to the output: in
// each section the positions from the input side down, the series part of
// a position into its node, the other from the node back to the amplifier's
// output or to ground; the amplifier with its gain resistors.
std::vector<SectionCircuit> chainSections(const filter::SallenKeyChain& chain) {
    std::map<int, std::vector<NamedElement>> byPosition;
    for (const auto& element : record::namedElements(chain)) byPosition[element.index].push_back(element);
    auto sections = chain.sections;
    std::sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a.number > b.number; });
    const auto resistors = record::gainResistors(chain);
    std::vector<SectionCircuit> circuits;
    std::string at = "in";
    for (const auto& section : sections) {
        const std::string number = std::to_string(section.number);
        SectionCircuit circuit{std::string("section ") += number, at, section.number == 1 ? std::string("out") : named('o', number), {}, {}};
        for (int position = section.firstPosition + section.order - 1; position >= section.firstPosition; --position) {
            const std::string next = named('p', std::to_string(position));
            const std::string from = position == section.firstPosition ? named('p', std::to_string(position + 1)) : at;
            for (const auto& element : byPosition[position]) {
                if (element.placement == Placement::SectionSeries) circuit.branches.push_back(branchOf(element, from, next));
                else if (element.placement == Placement::SectionFeedback)
                    circuit.branches.push_back(branchOf(element, next, circuit.output));
                else circuit.branches.push_back(branchOf(element, next, "0"));
            }
            at = next;
        }
        const std::string inverting = named('g', number);
        bool withResistors = false;
        for (const auto& resistor : resistors) {
            if (resistor.section != section.number) continue;
            withResistors = true;
            circuit.branches.push_back({SymbolKind::Resistor, resistor.designator(), resistor.valueOhm, "ohm",
                                        resistor.feedback ? circuit.output : inverting,
                                        resistor.feedback ? inverting : "0"});
        }
        circuit.amplifiers.push_back({named('U', number), at, withResistors ? inverting : "", circuit.output, chain.gain});
        at = circuit.output;
        circuits.push_back(std::move(circuit));
    }
    return circuits;
}

// A cascade section's node as the netlist names it: the cascade's "in" and
// "out", a section's own nodes "s<section>_<node>", a section's output the
// next one's node 0.
std::string cascadeNet(int node, std::size_t section, std::size_t sections, const filter::ActiveSection& s) {
    if (node == 0) return "0";
    if (node == 1) return section == 0 ? "in" : named('s', std::to_string(section) + "_0");
    if (node == s.outputNode) return section + 1 == sections ? "out" : named('s', std::to_string(section + 1) + "_0");
    return named('s', std::to_string(section + 1) + "_" + std::to_string(node));
}

std::vector<SectionCircuit> cascadeSections(const filter::ActiveCascade& cascade) {
    std::vector<SectionCircuit> circuits;
    const std::size_t count = cascade.sections.size();
    for (std::size_t k = 0; k < count; ++k) {
        const filter::ActiveSection& s = cascade.sections[k];
        const std::string number = std::to_string(k + 1);
        SectionCircuit circuit{std::string(number) += ": " + record::topologyWords(s.topology) + " " + record::shapeWords(s.target.shape),
                               cascadeNet(1, k, count, s), cascadeNet(s.outputNode, k, count, s), {}, {}};
        for (const filter::SectionPart& part : s.parts) {
            const bool resistor = part.kind == filter::PartKind::Resistor;
            circuit.branches.push_back({resistor ? SymbolKind::Resistor : SymbolKind::Capacitor,
                                        part.name + "." + number, part.value, resistor ? "ohm" : "F",
                                        cascadeNet(part.from, k, count, s), cascadeNet(part.to, k, count, s)});
        }
        for (std::size_t a = 0; a < s.amplifiers.size(); ++a) {
            const filter::SectionAmplifier& amp = s.amplifiers[a];
            circuit.amplifiers.push_back({named('U', number + static_cast<char>('A' + a)), cascadeNet(amp.plus, k, count, s),
                                          cascadeNet(amp.minus, k, count, s), cascadeNet(amp.output, k, count, s), 0});
        }
        circuits.push_back(std::move(circuit));
    }
    return circuits;
}

}  // namespace

Schematic layoutDesign(const filter::Design& design) {
    const std::string title = responseTitle(design.requirements, design.order);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
        return layoutLadder(*ladder, title + (ladder->form == filter::LadderForm::T ? ", passive T ladder"
                                                                                    : ", passive Pi ladder"));
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result))
        return layoutSections(chainSections(*chain), title + ", active Sallen-Key chain");
    return {};
}

Schematic layoutCascade(const filter::ActiveCascade& cascade) {
    int order = 0;
    for (const auto& section : cascade.sections) order += filter::isFirstOrder(section.target.shape) ? 1 : 2;
    return layoutSections(cascadeSections(cascade), responseTitle(cascade.requirements, order) + ", active cascade of " +
                                                        std::to_string(cascade.sections.size()) + " sections");
}

}  // namespace varnel::schematic
