#pragma once
// The Python module `varnel`, one part per file: the library's choices as
// enums, its results as classes, the design call with its keyword arguments
// and the analyses. Values are in SI base units (hertz, ohm, henry, farad,
// seconds) and losses in dB, as in the library.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/choice_names.h"
#include "record/design_inputs.h"
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/design.h"

namespace varnel::python {

namespace py = pybind11;

// A design together with what it was made from: the record holds both, and
// the analyses need the requirements.
struct DesignHandle {
    record::DesignInputs inputs;
    filter::Design design;
};

// An active cascade with the order it was designed for and the estimate.
struct CascadeHandle {
    filter::ActiveCascade cascade;
    filter::OrderEstimate estimate;
    int order = 0;
};

// The cascade varnel.design_cascade designs, its arguments as given there.
CascadeHandle designCascadeOf(py::handle approximation, py::handle response, py::handle passDb, py::handle stopDb,
                              py::handle edgesHz, py::handle order, py::handle topology, py::handle value,
                              py::handle capSeries, py::handle gbwHz, py::handle slewVoltsPerMicrosecond);

void bindEnums(py::module_& module);
void bindTypes(py::module_& module);
void bindDesign(py::module_& module);
void bindAnalyses(py::module_& module);
void bindBuildable(py::module_& module);
void bindCascade(py::module_& module);
void bindTimeAndPorts(py::module_& module);
void bindNoise(py::module_& module);
// After bindDesign and bindCascade: their poles, zeros, gain and sections.
void bindZerosPoles(py::module_& module);
// Last: the module's functions refuse a misspelt keyword in one line.
void bindKeywordHelp(py::module_& module);

// A design whose response overflows the numbers (values a factor of 1e300
// apart) is refused rather than handed out with infinite losses.
inline constexpr const char* kBeyondDoubles =
    "the response of this design cannot be computed: its values lie too far apart for double precision";

// A bad argument: ValueError with one line that names the keyword.
[[noreturn]] void refuse(const std::string& message);
// Inputs that give no filter: varnel.DesignError with the one-line reason.
[[noreturn]] void raiseDesignError(const std::string& message);

// A number, or anything Python turns into one (a NumPy scalar), but no text;
// a sequence of them.
double numberOf(py::handle value, const std::string& keyword);
std::vector<double> numbersOf(py::handle values, const std::string& keyword);

// Calls `work` with the ladder or the chain of the design.
template <class Work>
auto withCircuit(const filter::Design& design, Work&& work) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return work(*ladder);
    return work(std::get<filter::SallenKeyChain>(design.result));
}

// The arguments the analyses share, each refused in one line naming its
// keyword: limits as entered (-100 < dB < 0, none for the design's own), a
// series for every part or per kind ("E24", "R=E96,C=E12"), and tolerances
// in percent (one number, or {"L": 5, "C": 5, "R": 1}).
filter::CheckOptions checkOptionsOf(std::optional<double> passDb, std::optional<double> stopDb);
filter::SeriesByKind seriesByKindOf(py::handle series);
filter::Tolerances tolerancesOf(py::handle given);
// Workers of a fit or a yield run: a whole number 1..1024, or None for
// VARNEL_THREADS, else every processor this process may run on (0).
int threadsOf(py::handle given);

// A choice given as one of the module's enum values or as its name in either
// case (the names varnel-design takes); anything else is refused with the
// names allowed.
template <class Enum>
Enum choiceOf(py::handle given, const char* keyword, std::optional<Enum> (*named)(std::string_view),
              const std::string& allowed) {
    if (py::isinstance<Enum>(given)) return given.cast<Enum>();
    if (py::isinstance<py::str>(given))
        if (const auto choice = named(given.cast<std::string>())) return *choice;
    refuse(std::string(keyword) + ": allowed are " + allowed + ", not " + py::repr(given).cast<std::string>());
}

// A choice of the request as a Python enum, with the members of its name
// table (record/choice_names.h).
template <class Choice>
void bindChoice(py::module_& module, const char* name, const char* doc) {
    py::enum_<Choice> bound(module, name, doc);
    for (const auto& entry : record::namesOf<Choice>()) bound.value(std::string(entry.symbol).c_str(), entry.value);
}

// The value with an SI prefix and four significant digits: "16.99 mH".
std::string valueText(double value, std::string_view unit);

// The names of the choices, in either case, and the list of them for
// messages ("chebyshev|butterworth"), both from the enum tables.
std::optional<filter::FilterKind> filterKindNamed(std::string_view name);
std::optional<filter::Approximation> approximationNamed(std::string_view name);
std::optional<filter::Response> responseNamed(std::string_view name);
std::optional<filter::LadderForm> ladderFormNamed(std::string_view name);
std::optional<filter::EqualParts> equalPartsNamed(std::string_view name);
const std::string& filterKindNames();
const std::string& approximationNames();
const std::string& responseNames();
const std::string& ladderFormNames();

}  // namespace varnel::python
