// varnel.design_cascade(...): an active filter of any family, response and
// order as a cascade of op-amp sections, with varnel-design's options for
// it (--topology, --value, --cap-series, --gbw, --slew) as keyword
// arguments; its sections and parts as classes (the analyses take it as
// they take a Design).

#include <pybind11/stl.h>

#include <array>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "varnel/filter/active/cascade_order.h"
#include "record/design_outcome.h"
#include "record/cascade_record.h"
#include "record/cascade_inputs.h"
#include "record/choice_names.h"
#include "record/design_request.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using namespace filter;

template <class Enum>
struct Named {
    const char* name;  // as varnel-design writes it
    const char* enumName;
    Enum value;
};


constexpr std::array kNoteKinds{
    Named<CascadeNoteKind>{"resistor range", "ResistorRange", CascadeNoteKind::ResistorRange},
    Named<CascadeNoteKind>{"gain-bandwidth", "GainBandwidth", CascadeNoteKind::GainBandwidth},
    Named<CascadeNoteKind>{"slew rate", "SlewRate", CascadeNoteKind::SlewRate}};

template <class Enum, std::size_t N>
std::string wordsOf(const std::array<Named<Enum>, N>& table, Enum value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}

template <class Enum, std::size_t N>
void bindEnum(py::module_& module, const char* name, const char* doc, const std::array<Named<Enum>, N>& table) {
    py::enum_<Enum> bound(module, name, doc);
    for (const auto& entry : table) bound.value(entry.enumName, entry.value);
}

// By varnel-design's name or the enum's member.
std::optional<TopologyChoice> topologyChoiceNamed(std::string_view name) {
    return record::choiceTyped<TopologyChoice>(name);
}


std::optional<Series> seriesNamed(std::string_view name) { return parseSeries(name); }

bool isGiven(py::handle value) { return !value.is_none(); }

// A cascade's problem in the words of the keywords: the slew rate is given
// in V/us.
[[noreturn]] void refuseCascade(const record::InputProblem& problem) {
    switch (problem.field) {
        case record::InputField::Capacitor:
            refuse("value: a cascade's capacitors take " + problem.allowed + ", such as 10e-9");
        case record::InputField::SlewRate:
            refuse("slew_v_per_us: allowed is above 0 and below 1000000 V/\u00b5s");
        default: refuse(std::string(record::fieldSpellingOf(problem.field).keyword) + ": allowed is " + problem.allowed);
    }
}

Requirements requirementsOf(py::handle approximation, py::handle response, py::handle passDb, py::handle stopDb,
                            py::handle edgesHz) {
    Requirements requirements;
    requirements.kind = FilterKind::Active;
    requirements.approximation = choiceOf(approximation, "approximation", approximationNamed, approximationNames());
    requirements.response = choiceOf(response, "response", responseNamed, responseNames());
    requirements.passAttenuationDb = numberOf(passDb, "pass_db");
    requirements.stopAttenuationDb = numberOf(stopDb, "stop_db");
    const int count = record::edgeCount(requirements.response);
    const auto edges = numbersOf(edgesHz, "edges_hz");
    if (static_cast<int>(edges.size()) != count)
        refuse("edges_hz: a " + std::string(record::nameOf(requirements.response)) + " filter needs " +
               std::to_string(count) + " band edges in Hz, such as " +
               (count == 2 ? "(1e3, 2e3)" : "(1e3, 2e3, 3e3, 4e3)"));
    std::copy(edges.begin(), edges.end(), requirements.edgeHz.begin());
    return requirements;
}

// The order asked for, 0 for the estimate.
int orderOf(py::handle order) {
    if (!isGiven(order)) return 0;
    if (!py::isinstance<py::int_>(order))
        refuse("order: allowed is a whole number, not " + py::repr(order).cast<std::string>());
    const long long asked = PyLong_AsLongLong(order.ptr());
    if (PyErr_Occurred()) PyErr_Clear();
    // 0 would ask for the estimate, which a given order does not.
    return asked > 0 && asked <= kHighestCascadeOrder ? static_cast<int>(asked) : -1;
}

// The options, and in `choices` the numbers the request's check takes.
CascadeOptions optionsOf(py::handle topology, py::handle value, py::handle capSeries, py::handle gbwHz,
                         py::handle slewVoltsPerMicrosecond, record::CascadeChoices& choices) {
    CascadeOptions options;
    options.topology =
        choiceOf(topology, "topology", topologyChoiceNamed, record::typedNames<TopologyChoice>());
    if (isGiven(value)) choices.capacitorFarad = options.capacitorFarad = numberOf(value, "value");
    options.capacitorSeries = choiceOf(capSeries, "cap_series", seriesNamed, record::typedNames<Series>(false));
    if (isGiven(gbwHz)) choices.gbwHz = options.gbwHz = numberOf(gbwHz, "gbw_hz");
    if (isGiven(slewVoltsPerMicrosecond))
        choices.slewVoltsPerSecond = options.slewVoltsPerSecond = numberOf(slewVoltsPerMicrosecond, "slew_v_per_us") * 1e6;
    return options;
}

CascadeHandle designed(const Requirements& requirements, int order, const CascadeOptions& options) {
    CascadeHandle handle;
    handle.estimate = estimateOrder(requirements);
    handle.estimate.order = cascadeOrderOf(handle.estimate);
    handle.order = order != 0 ? order : handle.estimate.order;
    if (const auto refused = record::cascadeOrderBeyondLimit(handle.order, "order=")) raiseDesignError(*refused);
    try {
        handle.cascade = designCascade(requirements, handle.estimate, handle.order, options);
    } catch (const std::invalid_argument& error) {
        raiseDesignError(std::string("no cascade for these requirements: ") + error.what());
    }
    if (!isComputed(checkScheme(handle.cascade, handle.cascade.requirements, {}))) raiseDesignError(kBeyondDoubles);
    return handle;
}

double hertzOf(double radPerS) { return radPerS / (2 * std::numbers::pi); }

std::string sectionText(const ActiveSection& section) {
    const auto& target = section.target;
    std::string text = "Section(" + std::string(record::choiceWords(section.topology)) + " " + std::string(record::choiceWords(target.shape)) +
                       ", f0 " + valueText(hertzOf(target.poleRadPerS), "Hz");
    if (!isFirstOrder(target.shape)) text += ", Q " + valueText(target.q, "");
    if (target.shape == SectionShape::Notch) text += ", notch " + valueText(hertzOf(target.zeroRadPerS), "Hz");
    text += ", gain " + valueText(target.gain, "") + ":";
    for (const auto& part : section.parts)
        text += " " + part.name + " " + valueText(part.value, part.kind == PartKind::Resistor ? "ohm" : "F");
    return text + ")";
}

std::string cascadeText(const CascadeHandle& handle) {
    const auto& requirements = handle.cascade.requirements;
    std::string text = std::string(record::nameOf(requirements.approximation)) + " " +
                       std::string(record::nameOf(requirements.response)) + " active cascade, order " +
                       std::to_string(handle.order) + ", " + std::to_string(handle.cascade.sections.size()) +
                       " sections:";
    for (const auto& section : handle.cascade.sections) text += "\n  " + sectionText(section);
    return text;
}

void bindSections(py::module_& module) {
    bindChoice<TopologyChoice>(module, "TopologyChoice",
                               "The sections asked for: auto (by response and Q) or one circuit.");
    bindChoice<SectionTopology>(module, "SectionTopology", "The circuit of a cascade section.");
    bindChoice<SectionShape>(module, "SectionShape", "What a cascade section realises.");

    bindEnum(module, "CascadeNoteKind", "What a note of a cascade is about.", kNoteKinds);

    py::class_<CascadeNote>(module, "CascadeNote",
                            "A resistor outside about 1 kohm .. 1 Mohm (value in ohm), an op-amp whose GBW is short "
                            "of 100 f0 Q K (value: the GBW needed in Hz) or whose slew rate cannot swing a 10 V peak "
                            "sine at f0 (value: the slew rate needed in V/s).")
        .def_readonly("kind", &CascadeNote::kind)
        .def_readonly("section", &CascadeNote::section, "1 at the input")
        .def_readonly("part", &CascadeNote::part)
        .def_readonly("value", &CascadeNote::value)
        .def("__repr__", [](const CascadeNote& n) {
            std::ostringstream text;
            text << "CascadeNote(" << wordsOf(kNoteKinds, n.kind) << ", section " << n.section;
            if (!n.part.empty()) text << ", " << n.part;
            text << ", " << n.value << ")";
            return text.str();
        });

    py::class_<SectionPart>(module, "SectionPart", "A resistor (ohm) or a capacitor (farad) of a section.")
        .def_readonly("name", &SectionPart::name)
        .def_readonly("kind", &SectionPart::kind)
        .def_readonly("value", &SectionPart::value)
        .def("__repr__", [](const SectionPart& p) {
            return "SectionPart(" + p.name + " " + valueText(p.value, p.kind == PartKind::Resistor ? "ohm" : "F") +
                   ")";
        });

    py::class_<ActiveSection>(module, "Section", "One op-amp section of a cascade, its target and its parts.")
        .def_readonly("topology", &ActiveSection::topology)
        .def_property_readonly("shape", [](const ActiveSection& s) { return s.target.shape; })
        .def_property_readonly("f0_hz", [](const ActiveSection& s) { return hertzOf(s.target.poleRadPerS); })
        .def_property_readonly("q", [](const ActiveSection& s) { return s.target.q; }, "0 for a first-order section")
        .def_property_readonly("notch_hz", [](const ActiveSection& s) { return hertzOf(s.target.zeroRadPerS); },
                               "a notch's zero frequency, 0 for the other shapes")
        .def_property_readonly("gain", [](const ActiveSection& s) { return s.target.gain; })
        .def_readonly("parts", &ActiveSection::parts, "in the fixed order of the topology")
        .def("__repr__", &sectionText);

    py::class_<CascadeHandle>(module, "Cascade", "An active filter as a cascade of op-amp sections.")
        .def_property_readonly("requirements", [](const CascadeHandle& h) { return h.cascade.requirements; })
        .def_readonly("estimate", &CascadeHandle::estimate)
        .def_readonly("order", &CascadeHandle::order)
        .def_property_readonly("sections", [](const CascadeHandle& h) { return h.cascade.sections; },
                               "from the input to the output")
        .def_property_readonly("reference_gain", [](const CascadeHandle& h) { return h.cascade.referenceGain; },
                               "the pass-band gain the losses are measured from")
        .def_property_readonly("gbw_hz", [](const CascadeHandle& h) { return h.cascade.gbwHz; },
                               "the op-amps' gain-bandwidth product, 0 for ideal op-amps")
        .def_property_readonly("slew_v_per_us",
                               [](const CascadeHandle& h) { return h.cascade.slewVoltsPerSecond * 1e-6; })
        .def_property_readonly("notes", [](const CascadeHandle& h) { return cascadeNotes(h.cascade); },
                               "what an engineer should see: resistors out of range, slow op-amps")
        .def("to_json",
             [](const CascadeHandle& h) { return record::cascadeRecordOf(h.cascade, h.estimate, h.order).dump(2) + "\n"; },
             "The design record, exactly as varnel-design --json writes it for the cascade.")
        .def("__str__", &cascadeText)
        .def("__repr__", [](const CascadeHandle& h) {
            const std::string text = cascadeText(h);
            return "<varnel.Cascade " + text.substr(0, text.find(':')) + ">";
        });
}

constexpr const char* kCascadeDoc = R"(Designs an active filter as a cascade of op-amp sections, as
varnel-design --filter active does (without --topology sallen-key-chain), and
as design(filter="active") does without equal, gain, section_values or
topology="sallen-key-chain".

Keyword arguments (each as varnel-design's option of the same name):
  approximation  any family: "chebyshev" (default), "butterworth",
                 "inverse-chebyshev", "elliptic", "bessel" or "legendre"
  response       "lowpass" (default), "highpass", "bandpass" or "bandreject"
  pass_db, stop_db, edges_hz   the scheme, as for design(); edges below 1 MHz
  order          the order of the low-pass function instead of the estimate, 1..20
  topology       "auto" (default: by response and Q), "sallen-key",
                 "sallen-key-equal", "mfb" or "biquad" (Tow-Thomas)
  value          the capacitor every section starts from, in farad
                 (default: from the section's frequency)
  cap_series     the series the capacitors are taken from (default "E6")
  gbw_hz         the op-amps' gain-bandwidth product (default: ideal op-amps)
  slew_v_per_us  the op-amps' slew rate in V/us (default: not checked)

Returns a Cascade. Raises ValueError for a bad argument and DesignError when
the scheme needs more than order 20.)";

}  // namespace

CascadeHandle designCascadeOf(py::handle approximation, py::handle response, py::handle passDb, py::handle stopDb,
                              py::handle edgesHz, py::handle order, py::handle topology, py::handle value,
                              py::handle capSeries, py::handle gbwHz, py::handle slewVoltsPerMicrosecond) {
    record::DesignRequest request;
    request.circuit = record::CircuitKind::Cascade;
    request.inputs.requirements = requirementsOf(approximation, response, passDb, stopDb, edgesHz);
    request.cascade.order = orderOf(order);
    const CascadeOptions options =
        optionsOf(topology, value, capSeries, gbwHz, slewVoltsPerMicrosecond, request.cascade);
    if (const auto problem = record::checkRequest(request)) refuseCascade(*problem);
    return designed(request.inputs.requirements, request.cascade.order, options);
}

void bindCascade(py::module_& module) {
    bindSections(module);
    module.def("design_cascade", &designCascadeOf,
        py::kw_only(), py::arg("approximation") = "chebyshev", py::arg("response") = "lowpass",
        py::arg("pass_db") = -1.0, py::arg("stop_db") = -40.0, py::arg("edges_hz"), py::arg("order") = py::none(),
        py::arg("topology") = "auto", py::arg("value") = py::none(), py::arg("cap_series") = "E6",
        py::arg("gbw_hz") = py::none(), py::arg("slew_v_per_us") = py::none(), kCascadeDoc);
}

}  // namespace varnel::python
