// varnel.design(...) with keyword arguments named after varnel-design's
// options, the Design it returns, the design record both ways, and the
// exceptions. Bad arguments raise ValueError, inputs that give no filter
// DesignError (NoSolutionError for section equations without a solution),
// each with varnel-design's one-line message, the option named as the
// keyword argument.

#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "record/active_parts.h"
#include "record/cascade_record.h"
#include "record/design_outcome.h"
#include "record/design_record.h"
#include "record/design_request.h"
#include "record/element_list.h"
#include "record/gain_resistors.h"
#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/coupled_resonators.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"
#include "varnel/filter/terminated_ladder.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using record::DesignInputs;
using record::InputField;

PyObject* designError = nullptr;
PyObject* noSolutionError = nullptr;

std::string keywordOf(InputField field) { return std::string(record::fieldSpellingOf(field).keyword); }

[[noreturn]] void raise(PyObject* type, const std::string& message, const filter::NoSolution* why = nullptr) {
    py::object error = py::reinterpret_borrow<py::object>(type)(message);
    if (why) error.attr("no_solution") = py::cast(*why);
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

// The design of checked inputs, or the exception that says why there is none.
DesignHandle designed(const DesignInputs& inputs) {
    if (auto problem = record::orderBeyondLimit(inputs)) raise(designError, *problem);
    DesignHandle handle{inputs, {}};
    try {
        handle.design = filter::design(inputs.requirements, inputs.options);
    } catch (const filter::SynthesisError& problem) {
        // A function without a ladder of positive elements: a design error,
        // in varnel-design's words.
        const int order = inputs.options.order != 0 ? inputs.options.order
                                                    : filter::estimateOrder(inputs.requirements).order;
        raise(designError, "the " + record::familyWords(inputs.requirements.approximation) + " function of order " +
                               std::to_string(order) + " has " + problem.what() + "; choose another order");
    } catch (const filter::LoadError& problem) {
        raise(designError, std::string("load_ohm: ") + problem.what());
    } catch (const filter::CouplingError& problem) {
        raise(designError, std::string("ladder: ") + problem.what());
    }
    if (auto problem = record::designFailure(handle.design))
        raise(std::holds_alternative<filter::NoSolution>(handle.design.result) ? noSolutionError : designError,
              *problem, std::get_if<filter::NoSolution>(&handle.design.result));
    if (const auto* ladder = std::get_if<filter::Ladder>(&handle.design.result); ladder && !filter::isRealisable(*ladder))
        raise(designError, "the element values overflow or vanish for these requirements; no ladder can be built");
    const bool computed = withCircuit(handle.design, [&](const auto& circuit) {
        return filter::isComputed(filter::checkScheme(circuit, handle.design.requirements, {}));
    });
    if (!computed) raise(designError, kBeyondDoubles);
    return handle;
}

bool isGiven(const py::dict& given, const char* keyword) { return !given[keyword].is_none(); }

// Options of the other filter kind are refused rather than ignored.
void refuseOtherKind(filter::FilterKind kind, const py::dict& given) {
    static constexpr std::array<const char*, 3> kPassiveOnly{"source_ohm", "load_ohm", "ladder"};
    static constexpr std::array<const char*, 4> kActiveOnly{"equal", "value", "section_values", "gain"};
    const bool active = kind == filter::FilterKind::Active;
    const auto misplaced =
        active ? std::span<const char* const>(kPassiveOnly) : std::span<const char* const>(kActiveOnly);
    for (const char* name : misplaced)
        if (isGiven(given, name))
            refuse(std::string(name) + ": only for " + (active ? "a passive" : "an active") + " filter");
}

// The parts and values varnel-design chooses and refuses for the same
// options, the value named as Python writes it.
void readActive(const py::dict& given, filter::Response response, filter::ActiveOptions& active) {
    const bool chosen = isGiven(given, "equal");
    active.gain = isGiven(given, "gain") ? numberOf(given["gain"], "gain") : 1;
    active.equal = chosen ? choiceOf(given["equal"], "equal", equalPartsNamed, "c|r (capacitors|resistors)")
                          : record::defaultEqualParts(response, active.gain);
    const std::string chosenBy = chosen ? "" : record::chosenPartsNote(active.equal, R"(equal="c")", R"(equal="r")");
    const bool valueGiven = isGiven(given, "value");
    const double first = valueGiven ? numberOf(given["value"], "value") : record::defaultCommonValue(active.equal);
    if (!isGiven(given, "section_values") && record::belowLaterSectionFloor(active.equal, first))
        refuse("value: allowed is " + record::commonValueRange(active.equal) + chosenBy + ", not " +
               py::repr(given["value"]).cast<std::string>());
    active.sectionValue.fill(first);
    if (isGiven(given, "section_values")) {
        const auto later = numbersOf(given["section_values"], "section_values");
        if (later.empty() || later.size() > 2)
            refuse(std::string("section_values: one or two ") +
                   (active.equal == filter::EqualParts::Resistors ? "resistances, such as (22e3, 47e3)"
                                                                  : "capacitances, such as (22e-9, 47e-9)") +
                   chosenBy);
        std::copy(later.begin(), later.end(), active.sectionValue.begin() + 1);
    }
}

DesignInputs inputsOf(const py::dict& given) {
    const auto at = [&given](const char* key) { return given[key]; };
    DesignInputs inputs;
    auto& requirements = inputs.requirements;
    requirements.kind = choiceOf(at("filter"), "filter", filterKindNamed, filterKindNames());
    requirements.approximation =
        choiceOf(at("approximation"), "approximation", approximationNamed, approximationNames());
    requirements.response =
        choiceOf(at("response"), "response", responseNamed, responseNames());
    requirements.passAttenuationDb = numberOf(at("pass_db"), "pass_db");
    requirements.stopAttenuationDb = numberOf(at("stop_db"), "stop_db");
    const int count = record::edgeCount(requirements.response);
    const auto edges = numbersOf(at("edges_hz"), "edges_hz");
    if (static_cast<int>(edges.size()) != count)
        refuse("edges_hz: a " + std::string(record::nameOf(requirements.response)) + " filter needs " +
               std::to_string(count) + " band edges in Hz, such as " +
               (count == 2 ? "(1e3, 2e3)" : "(1e3, 2e3, 3e3, 4e3)"));
    std::copy(edges.begin(), edges.end(), requirements.edgeHz.begin());
    refuseOtherKind(requirements.kind, given);
    // No order of 0 or below: 0 would mean the estimate.
    if (isGiven(given, "order")) {
        if (!py::isinstance<py::int_>(at("order")) || py::isinstance<py::bool_>(at("order")))
            refuse("order: allowed is a whole number, not " + py::repr(at("order")).cast<std::string>());
        const long long order = PyLong_AsLongLong(at("order").ptr());
        if (PyErr_Occurred()) PyErr_Clear();
        inputs.options.order = order > 0 && order <= filter::kHighestFunctionOrder ? static_cast<int>(order) : -1;
    }
    if (isGiven(given, "source_ohm")) inputs.options.passive.sourceOhm = numberOf(at("source_ohm"), "source_ohm");
    if (isGiven(given, "load_ohm")) {
        inputs.options.passive.loadOhm = numberOf(at("load_ohm"), "load_ohm");
        if (!(inputs.options.passive.loadOhm > 0 && inputs.options.passive.loadOhm < 10000))
            refuse("load_ohm: allowed is 0 < load_ohm < 10000");
    }
    if (isGiven(given, "ladder"))
        inputs.options.passive.form = choiceOf(at("ladder"), "ladder", ladderFormNamed, ladderFormNames());
    readActive(given, requirements.response, inputs.options.active);
    inputs.frequencyUnit = record::naturalUnit(requirements);
    if (const auto problem = record::checkRequest({record::circuitOf(inputs), inputs, {}, {}}))
        refuse(keywordOf(problem->field) + ": allowed " +
               (problem->field == InputField::SectionValues ? "are " : "is ") + problem->allowed);
    return inputs;
}

// A cascade's record gives the cascade it describes, part for part; the
// other records give their inputs designed again.
py::object designFromRecord(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) refuse("not JSON");
    if (record::isCascadeRecord(json)) {
        auto read = record::cascadeOfRecord(json);
        if (const auto* problem = std::get_if<record::RecordProblem>(&read)) refuse(problem->reason);
        auto& result = std::get<record::CascadeResult>(read);
        return py::cast(CascadeHandle{std::move(result.cascade), result.estimate, result.order});
    }
    auto inputs = record::inputsOfRecord(json);
    if (const auto* problem = std::get_if<record::RecordProblem>(&inputs)) refuse(problem->reason);
    return py::cast(designed(std::get<DesignInputs>(inputs)));
}

constexpr std::array<const char*, 4> kCascadeOnly{"topology", "cap_series", "gbw_hz", "slew_v_per_us"};
constexpr std::array<const char*, 3> kChainOnly{"equal", "section_values", "gain"};

// As varnel-design: an active filter is the cascade unless the chain's
// own options (or topology="sallen-key-chain") ask for designer's chain.
py::object designAsAsked(const py::dict& given) {
    const bool active =
        choiceOf(given["filter"], "filter", filterKindNamed, filterKindNames()) == filter::FilterKind::Active;
    const py::handle topology = given["topology"];
    const bool chainTopology =
        py::isinstance<py::str>(topology) && topology.cast<std::string>() == "sallen-key-chain";
    const bool chain =
        chainTopology || std::any_of(kChainOnly.begin(), kChainOnly.end(),
                                     [&given](const char* name) { return isGiven(given, name); });
    if (active && !chain) {
        for (const char* name : {"source_ohm", "ladder"})
            if (isGiven(given, name)) refuse(std::string(name) + ": only for a passive filter");
        const py::object topologyAsked = isGiven(given, "topology") ? given["topology"] : py::str("auto");
        const py::object capSeries = isGiven(given, "cap_series") ? given["cap_series"] : py::str("E6");
        return py::cast(designCascadeOf(given["approximation"], given["response"], given["pass_db"],
                                        given["stop_db"], given["edges_hz"], given["order"], topologyAsked,
                                        given["value"], capSeries, given["gbw_hz"], given["slew_v_per_us"]));
    }
    for (const char* name : kCascadeOnly)
        if (isGiven(given, name) && !(active && chainTopology && std::string_view(name) == "topology"))
            refuse(std::string(name) + ": only for an active cascade, not " +
                   (active ? "the Sallen-Key chain" : "a passive filter"));
    return py::cast(designed(inputsOf(given)));
}

std::vector<record::NamedElement> elementsOf(const DesignHandle& handle) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&handle.design.result)) return record::namedElements(*ladder);
    return record::namedElements(std::get<filter::SallenKeyChain>(handle.design.result));
}

// "  L1   16.99 mH": the name in a column of its own.
std::string listLine(const std::string& name, const std::string& value) {
    std::string line = "  " + name;
    line.resize(7, ' ');
    return line + value + "\n";
}

// A piece of an arm of two resonators says how it is joined to the other:
// "L2a  1.157 mH  (series resonator, in series with 2b)".
std::string joinedNote(const record::NamedElement& element) {
    const std::string other = std::to_string(element.index) + (element.piece == 'a' ? 'b' : 'a');
    return std::string("  (") + (element.resonator == record::Resonator::Series ? "series" : "parallel") +
           " resonator, in " + (element.joining == filter::Joining::Series ? "series" : "parallel") + " with " +
           other + ")";
}

std::string elementLine(const record::NamedElement& element) {
    std::string value = valueText(element.value, record::baseUnitOf(element.kind));
    if (element.section != 0) value += "  (section " + std::to_string(element.section) + ")";
    if (element.piece != 0) value += joinedNote(element);
    return listLine(element.designator(), value);
}

// The design as designer's result screen lists it.
std::string designText(const DesignHandle& handle) {
    const auto& requirements = handle.design.requirements;
    std::ostringstream text;
    text << record::nameOf(requirements.approximation) << ' ' << record::nameOf(requirements.response) << ' ';
    const auto* ladder = std::get_if<filter::Ladder>(&handle.design.result);
    if (ladder)
        text << record::nameOf(ladder->form) << " ladder";
    else
        text << "Sallen-Key chain";
    text << ", order " << handle.design.order << " (estimate " << handle.design.estimate.realOrder << ")\n";
    if (ladder) text << listLine("Rin", valueText(ladder->sourceOhm, "ohm"));
    for (const auto& element : elementsOf(handle)) text << elementLine(element);
    if (ladder) text << listLine("Rout", valueText(ladder->loadOhm, "ohm"));
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&handle.design.result))
        text << listLine("gain", valueText(chain->gain, "") + " per section");
    std::string result = text.str();
    result.pop_back();
    return result;
}

constexpr const char* kDesignDoc = R"(Designs a filter from a tolerance scheme, as varnel-design does.

Keyword arguments (each as varnel-design's option of the same name):
  filter         "passive" (LC ladder, default) or "active": a cascade of
                 op-amp sections of any family, response and order, as
                 design_cascade() designs it (then topology, value,
                 cap_series, gbw_hz and slew_v_per_us are design_cascade's);
                 designer's Sallen-Key chain with topology="sallen-key-chain"
                 or any of equal, section_values, gain
  approximation  "chebyshev" (default), "butterworth", "inverse-chebyshev",
                 "elliptic", "bessel" or "legendre"; the Sallen-Key chain:
                 chebyshev or butterworth
  response       "lowpass" (default), "highpass", "bandpass" or "bandreject";
                 the Sallen-Key chain: lowpass or highpass
  pass_db        largest loss in the pass band, -100 < pass_db < 0 (default -1)
  stop_db        smallest loss in the stop band, -100 < stop_db < pass_db (default -40)
  edges_hz       band edges in Hz, increasing (required): (f1, f2) for low-pass
                 (pass, stop) and high-pass (stop, pass); (f1, f2, f3, f4) for
                 band-pass (stop, pass, pass, stop) and band-reject (pass, stop,
                 stop, pass); below 1 GHz passive, 1 MHz active
  order          the order instead of the estimate: 1..20 passive and
                 cascade, 2..6 Sallen-Key chain
Passive filters only:
  source_ohm     source resistance Rin, 0 < source_ohm < 10000 (default 50)
  load_ohm       load resistance Rout, 0 < load_ohm < 10000 (default: the
                 family's own, Rin but for even-order Chebyshev and elliptic)
  ladder         "T" (series arm first, default) or "Pi" (shunt arm first)
Designer's Sallen-Key chain only:
  topology       "sallen-key-chain" (the cascade takes "auto", "sallen-key",
                 "sallen-key-equal", "mfb" or "biquad")
  equal          "c" (equal capacitors) or "r" (equal resistors) in every section;
                 default: "r" for a low-pass and "c" for a high-pass at gain 1,
                 which reach any Q, and "c" at another gain
  value          common value of section 1 (and of the others without
                 section_values) in farad or ohm (default 10e-9 or 10e3)
  section_values common values of sections 2 and 3 (default: value)
  gain           gain A of every op amp, 0 < gain < 10000 (default 1)

The choices take the enum values as well (varnel.Approximation.Butterworth).
Returns a Design (ladder or chain) or a Cascade. Raises ValueError for a bad argument, DesignError when the
scheme needs a higher order than the filter kind offers or the values
overflow, and NoSolutionError (a DesignError, with .no_solution) when the
section equations of an active filter have no solution.)";

}  // namespace

void refuse(const std::string& message) { throw py::value_error(message); }

void raiseDesignError(const std::string& message) { raise(designError, message); }

double numberOf(py::handle value, const std::string& keyword) {
    if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value)) {
        const double number = PyFloat_AsDouble(value.ptr());
        if (!PyErr_Occurred()) return number;
        PyErr_Clear();
    }
    refuse(keyword + ": allowed is a number, not " + py::repr(value).cast<std::string>());
}

std::vector<double> numbersOf(py::handle values, const std::string& keyword) {
    if (!py::isinstance<py::iterable>(values) || py::isinstance<py::str>(values))
        refuse(keyword + ": allowed is a sequence of numbers, not " + py::repr(values).cast<std::string>());
    std::vector<double> numbers;
    for (const auto value : values) numbers.push_back(numberOf(value, keyword));
    return numbers;
}

void bindDesign(py::module_& module) {
    designError = PyErr_NewExceptionWithDoc("varnel.DesignError",
                                            "The inputs give no filter; the message says why.", PyExc_Exception,
                                            nullptr);
    noSolutionError = PyErr_NewExceptionWithDoc(
        "varnel.NoSolutionError", "The section equations have no solution; .no_solution says why.", designError,
        nullptr);
    module.attr("DesignError") = py::handle(designError);
    module.attr("NoSolutionError") = py::handle(noSolutionError);

    py::class_<record::NamedElement>(module, "Element",
                                     "An element as the result screen names it: L1, C2, R3 ...; value in H, F or ohm.")
        .def_property_readonly("designator", &record::NamedElement::designator)
        .def_property_readonly("kind", [](const record::NamedElement& e) { return record::nameOf(e.kind); })
        .def_readonly("value", &record::NamedElement::value)
        .def_property_readonly("unit", [](const record::NamedElement& e) { return record::baseUnitOf(e.kind); })
        .def_readonly("section", &record::NamedElement::section, "active: the section that holds it, 1 at the output")
        .def_readonly("common", &record::NamedElement::common, "active: of its section's common value")
        .def_readonly("joining", &record::NamedElement::joining,
                      "ladders: Single, or how its resonator is joined to the other one of its arm")
        .def("__repr__", [](const record::NamedElement& e) {
            return "Element(" + e.designator() + " " + valueText(e.value, record::baseUnitOf(e.kind)) + ")";
        });

    py::class_<DesignHandle>(module, "Design", "A designed filter with what it was made from.")
        .def_property_readonly("requirements", [](const DesignHandle& h) { return h.design.requirements; })
        .def_property_readonly("options", [](const DesignHandle& h) { return h.inputs.options; },
                               "the choices; options.order 0 when the order was estimated")
        .def_property_readonly("estimate", [](const DesignHandle& h) { return h.design.estimate; })
        .def_property_readonly("order", [](const DesignHandle& h) { return h.design.order; })
        .def_property_readonly("prototype", [](const DesignHandle& h) { return h.design.prototype; })
        .def_property_readonly(
            "result", [](const DesignHandle& h) -> py::object {
                if (const auto* ladder = std::get_if<filter::Ladder>(&h.design.result)) return py::cast(*ladder);
                return py::cast(std::get<filter::SallenKeyChain>(h.design.result));
            },
            "the Ladder or the SallenKeyChain")
        .def_property_readonly("elements", &elementsOf, "every element in the order of the result screen")
        .def("to_json",
             [](const DesignHandle& h) {
                 return record::recordWithGainResistors(record::recordOf(h.inputs, h.design), h.design).dump(2) +
                        "\n";
             },
             "The design record, exactly as varnel-design --json writes it.")
        .def("__str__", &designText)
        .def("__repr__", [](const DesignHandle& h) {
            const std::string text = designText(h);
            return "<varnel.Design " + text.substr(0, text.find('\n')) + ">";
        });

    module.def(
        "design",
        [](py::object filter, py::object approximation, py::object response, py::object passDb, py::object stopDb,
           py::object edgesHz, py::object order, py::object sourceOhm, py::object loadOhm, py::object ladder,
           py::object equal,
           py::object value, py::object sectionValues, py::object gain, py::object topology, py::object capSeries,
           py::object gbwHz, py::object slew) {
            py::dict given;
            given["filter"] = filter, given["approximation"] = approximation, given["response"] = response;
            given["pass_db"] = passDb, given["stop_db"] = stopDb, given["edges_hz"] = edgesHz;
            given["order"] = order, given["source_ohm"] = sourceOhm, given["ladder"] = ladder;
            given["load_ohm"] = loadOhm;
            given["equal"] = equal, given["value"] = value, given["section_values"] = sectionValues;
            given["gain"] = gain, given["topology"] = topology, given["cap_series"] = capSeries;
            given["gbw_hz"] = gbwHz, given["slew_v_per_us"] = slew;
            return designAsAsked(given);
        },
        py::kw_only(), py::arg("filter") = "passive", py::arg("approximation") = "chebyshev",
        py::arg("response") = "lowpass", py::arg("pass_db") = -1.0, py::arg("stop_db") = -40.0, py::arg("edges_hz"),
        py::arg("order") = py::none(), py::arg("source_ohm") = py::none(), py::arg("load_ohm") = py::none(),
        py::arg("ladder") = py::none(),
        py::arg("equal") = py::none(), py::arg("value") = py::none(), py::arg("section_values") = py::none(),
        py::arg("gain") = py::none(), py::arg("topology") = py::none(), py::arg("cap_series") = py::none(),
        py::arg("gbw_hz") = py::none(), py::arg("slew_v_per_us") = py::none(), kDesignDoc);
    module.def("from_json", &designFromRecord, py::arg("text"),
               "The design of a record written by to_json(), varnel-design --json or designer (NAME.JSON): "
               "a ladder's or a Sallen-Key chain's inputs designed again (a Design), or a cascade's sections "
               "with the recorded part values (a Cascade).");
}

}  // namespace varnel::python
