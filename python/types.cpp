// The library's inputs and results as read-only Python classes, named and
// valued as in the library (snake_case, SI base units), each with a repr
// that reads like a line of a parts list.

#include <pybind11/stl.h>

#include <sstream>

#include "record/element_list.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using namespace filter;

std::string requirementsText(const Requirements& requirements) {
    std::ostringstream text;
    text << "Requirements(" << record::nameOf(requirements.kind) << ' '
         << record::nameOf(requirements.approximation) << ' ' << record::nameOf(requirements.response)
         << ", pass " << requirements.passAttenuationDb << " dB, stop " << requirements.stopAttenuationDb
         << " dB, edges";
    for (int k = 0; k < record::edgeCount(requirements.response); ++k)
        text << (k == 0 ? " " : ", ") << valueText(requirements.edgeHz[static_cast<std::size_t>(k)], "Hz");
    text << ')';
    return text.str();
}

// "LadderElement(3 shunt, parallel resonator, L 1.2 mH, C 10 nF, in series
// with the arm's other resonator)": a resonator says which, and a piece of
// an arm of two resonators how it is joined to the other.
std::string ladderElementText(const LadderElement& element) {
    std::string text = "LadderElement(" + std::to_string(element.index) +
                       (element.arm == Arm::Series ? " series" : " shunt");
    if (element.kind == LadderElementKind::SeriesResonator) text += ", series resonator";
    if (element.kind == LadderElementKind::ParallelResonator) text += ", parallel resonator";
    if (element.inductanceHenry != 0) text += ", L " + valueText(element.inductanceHenry, "H");
    if (element.capacitanceFarad != 0) text += ", C " + valueText(element.capacitanceFarad, "F");
    if (element.joining == Joining::Series) text += ", in series with the arm's other resonator";
    if (element.joining == Joining::Parallel) text += ", in parallel with the arm's other resonator";
    return text + ")";
}

std::string ladderText(const Ladder& ladder) {
    std::string text = "Ladder(" + std::string(record::nameOf(ladder.form)) + ", Rin " +
                       valueText(ladder.sourceOhm, "ohm") + ", Rout " + valueText(ladder.loadOhm, "ohm") + ", " +
                       std::to_string(ladder.elements.size()) + " elements:";
    for (const auto& element : ladder.elements) text += "\n  " + ladderElementText(element);
    return text + ")";
}

std::string partText(const Part& part) {
    return part.kind == PartKind::Resistor ? "R " + valueText(part.value, "ohm") : "C " + valueText(part.value, "F");
}

void bindRequirements(py::module_& module) {
    py::class_<Requirements>(module, "Requirements", "The tolerance scheme as entered.")
        .def_readonly("kind", &Requirements::kind)
        .def_readonly("approximation", &Requirements::approximation)
        .def_readonly("response", &Requirements::response)
        .def_readonly("pass_db", &Requirements::passAttenuationDb, "largest loss in the pass band, negative dB")
        .def_readonly("stop_db", &Requirements::stopAttenuationDb, "smallest loss in the stop band, negative dB")
        .def_property_readonly(
            "edges_hz",
            [](const Requirements& r) {
                return std::vector<double>(r.edgeHz.begin(), r.edgeHz.begin() + record::edgeCount(r.response));
            },
            "the band edges in Hz, increasing: two for low- and high-pass, four for band filters")
        .def("__repr__", &requirementsText);

    py::class_<OrderEstimate>(module, "OrderEstimate",
                              "The lowest order that meets the scheme, through the equivalent low-pass.")
        .def_readonly("real_order", &OrderEstimate::realOrder)
        .def_readonly("order", &OrderEstimate::order)
        .def_readonly("selectivity", &OrderEstimate::selectivity)
        .def_readonly("pass_power_ratio", &OrderEstimate::passPowerRatio)
        .def_readonly("stop_power_ratio", &OrderEstimate::stopPowerRatio)
        .def_readonly("low_pass_edge_hz", &OrderEstimate::lowPassEdgeHz)
        .def_readonly("centre_hz_squared", &OrderEstimate::centreHzSquared)
        .def_readonly("bandwidth_hz", &OrderEstimate::bandwidthHz)
        .def_readonly("edges_hz", &OrderEstimate::edgeHz, "the edges as the design uses them (all four slots)")
        .def("__repr__", [](const OrderEstimate& e) {
            std::ostringstream text;
            text << "OrderEstimate(order " << e.order << ", real order " << e.realOrder << ", selectivity "
                 << e.selectivity << ')';
            return text.str();
        });

    py::class_<Prototype>(module, "Prototype", "The normalised low-pass prototype g0 .. g(n+1).")
        .def_readonly("approximation", &Prototype::approximation)
        .def_readonly("g", &Prototype::g)
        .def_property_readonly("order", &Prototype::order)
        .def("__repr__", [](const Prototype& p) { return "Prototype(order " + std::to_string(p.order()) + ")"; });
}

void bindLadder(py::module_& module) {
    py::class_<LadderElement>(module, "LadderElement",
                              "A piece of arm `index` of the ladder from the source: an L, a C or an LC "
                              "resonator; the two resonators of a joined arm share their index.")
        .def_readonly("index", &LadderElement::index)
        .def_readonly("arm", &LadderElement::arm)
        .def_readonly("kind", &LadderElement::kind)
        .def_readonly("inductance_h", &LadderElement::inductanceHenry)
        .def_readonly("capacitance_f", &LadderElement::capacitanceFarad)
        .def_readonly("joining", &LadderElement::joining,
                      "Single, or how this resonator is joined to the other one of its arm")
        .def("__repr__", &ladderElementText);

    py::class_<Ladder>(module, "Ladder", "A doubly terminated LC ladder.")
        .def_readonly("response", &Ladder::response)
        .def_readonly("form", &Ladder::form)
        .def_readonly("source_ohm", &Ladder::sourceOhm)
        .def_readonly("load_ohm", &Ladder::loadOhm)
        .def_readonly("elements", &Ladder::elements)
        .def("__repr__", &ladderText);
}

void bindChain(py::module_& module) {
    py::class_<Part>(module, "Part", "A resistor (ohm) or a capacitor (farad).")
        .def_readonly("kind", &Part::kind)
        .def_readonly("value", &Part::value)
        .def("__repr__", [](const Part& p) { return "Part(" + partText(p) + ")"; });

    py::class_<ChainPosition>(module, "ChainPosition",
                              "Position `index` of the chain (1 at the output): a solved part and a common one.")
        .def_readonly("index", &ChainPosition::index)
        .def_readonly("section", &ChainPosition::section)
        .def_readonly("solved", &ChainPosition::solved)
        .def_readonly("common", &ChainPosition::common)
        .def("__repr__", [](const ChainPosition& p) {
            return "ChainPosition(" + std::to_string(p.index) + ", section " + std::to_string(p.section) +
                   ", solved " + partText(p.solved) + ", common " + partText(p.common) + ")";
        });

    py::class_<SallenKeySection>(module, "SallenKeySection", "One op-amp section of the chain.")
        .def_readonly("number", &SallenKeySection::number)
        .def_readonly("order", &SallenKeySection::order)
        .def_readonly("first_position", &SallenKeySection::firstPosition)
        .def_readonly("common_value", &SallenKeySection::commonValue)
        .def("__repr__", [](const SallenKeySection& s) {
            return "SallenKeySection(" + std::to_string(s.number) + ", order " + std::to_string(s.order) + ")";
        });

    py::class_<SallenKeyChain>(module, "SallenKeyChain", "A chain of Sallen-Key op-amp sections.")
        .def_readonly("response", &SallenKeyChain::response)
        .def_readonly("equal", &SallenKeyChain::equal)
        .def_readonly("gain", &SallenKeyChain::gain)
        .def_readonly("edge_hz", &SallenKeyChain::edgeHz)
        .def_readonly("normalized_values", &SallenKeyChain::normalizedValue)
        .def_readonly("sections", &SallenKeyChain::sections)
        .def_readonly("positions", &SallenKeyChain::positions)
        .def_readonly("newton_steps", &SallenKeyChain::newtonSteps)
        .def("__repr__", [](const SallenKeyChain& c) {
            return "SallenKeyChain(" + std::to_string(c.sections.size()) + " sections, " +
                   std::to_string(c.positions.size()) + " positions, gain " + valueText(c.gain, "") + ")";
        });

    py::class_<NoSolution>(module, "NoSolution", "Why the section equations of a chain have no solution.")
        .def_readonly("reason", &NoSolution::reason)
        .def_readonly("steps", &NoSolution::steps)
        .def("__repr__", [](const NoSolution& n) {
            return "NoSolution(" + py::repr(py::cast(n.reason)).cast<std::string>() + ", " +
                   std::to_string(n.steps) + " steps)";
        });
}

void bindOptions(py::module_& module) {
    py::class_<PassiveOptions>(module, "PassiveOptions", "The choices of a passive design.")
        .def_readonly("source_ohm", &PassiveOptions::sourceOhm)
        .def_readonly("load_ohm", &PassiveOptions::loadOhm, "the load asked for; 0: the family's own")
        .def_readonly("form", &PassiveOptions::form)
        .def("__repr__", [](const PassiveOptions& o) {
            return "PassiveOptions(" + std::string(record::nameOf(o.form)) + ", source " +
                   valueText(o.sourceOhm, "ohm") + ")";
        });
    py::class_<ActiveOptions>(module, "ActiveOptions", "The choices of an active design.")
        .def_readonly("equal", &ActiveOptions::equal)
        .def_readonly("section_values", &ActiveOptions::sectionValue, "common value of sections 1..3, F or ohm")
        .def_readonly("gain", &ActiveOptions::gain)
        .def("__repr__", [](const ActiveOptions& o) {
            return "ActiveOptions(equal " + std::string(record::nameOf(o.equal)) + ", gain " +
                   valueText(o.gain, "") + ")";
        });
    py::class_<DesignOptions>(module, "DesignOptions", "The choices of a design; order 0 is the estimated order.")
        .def_readonly("order", &DesignOptions::order)
        .def_readonly("passive", &DesignOptions::passive)
        .def_readonly("active", &DesignOptions::active)
        .def("__repr__", [](const DesignOptions& o) { return "DesignOptions(order " + std::to_string(o.order) + ")"; });
}

}  // namespace

void bindTypes(py::module_& module) {
    bindRequirements(module);
    bindLadder(module);
    bindChain(module);
    bindOptions(module);
}

}  // namespace varnel::python
