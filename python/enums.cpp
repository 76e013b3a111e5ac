// The library's choices as Python enums. Each enum is one table here: a new
// value of the library is one line in its table, and the design call then
// takes it by its enum value and by its record name.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "varnel/filter/analysis.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using namespace filter;

template <class Enum>
struct Named {
    const char* name;
    Enum value;
};

constexpr std::array kFilterKinds{Named<FilterKind>{"Passive", FilterKind::Passive},
                                  Named<FilterKind>{"Active", FilterKind::Active}};
constexpr std::array kApproximations{Named<Approximation>{"Chebyshev", Approximation::Chebyshev},
                                     Named<Approximation>{"Butterworth", Approximation::Butterworth},
                                     Named<Approximation>{"InverseChebyshev", Approximation::InverseChebyshev},
                                     Named<Approximation>{"Elliptic", Approximation::Elliptic},
                                     Named<Approximation>{"Bessel", Approximation::Bessel},
                                     Named<Approximation>{"Legendre", Approximation::Legendre}};
constexpr std::array kResponses{Named<Response>{"LowPass", Response::LowPass},
                                Named<Response>{"HighPass", Response::HighPass},
                                Named<Response>{"BandPass", Response::BandPass},
                                Named<Response>{"BandReject", Response::BandReject}};
constexpr std::array kLadderForms{Named<LadderForm>{"T", LadderForm::T}, Named<LadderForm>{"Pi", LadderForm::Pi}};
constexpr std::array kEqualParts{Named<EqualParts>{"Capacitors", EqualParts::Capacitors},
                                 Named<EqualParts>{"Resistors", EqualParts::Resistors}};
constexpr std::array kArms{Named<Arm>{"Series", Arm::Series}, Named<Arm>{"Shunt", Arm::Shunt}};
constexpr std::array kLadderElementKinds{
    Named<LadderElementKind>{"Inductor", LadderElementKind::Inductor},
    Named<LadderElementKind>{"Capacitor", LadderElementKind::Capacitor},
    Named<LadderElementKind>{"SeriesResonator", LadderElementKind::SeriesResonator},
    Named<LadderElementKind>{"ParallelResonator", LadderElementKind::ParallelResonator}};
constexpr std::array kJoinings{Named<Joining>{"Single", Joining::Single}, Named<Joining>{"Series", Joining::Series},
                               Named<Joining>{"Parallel", Joining::Parallel}};
constexpr std::array kPartKinds{Named<PartKind>{"Resistor", PartKind::Resistor},
                                Named<PartKind>{"Capacitor", PartKind::Capacitor}};
constexpr std::array kNoSolutionReasons{
    Named<NoSolutionReason>{"StepLimit", NoSolutionReason::StepLimit},
    Named<NoSolutionReason>{"SingularJacobian", NoSolutionReason::SingularJacobian},
    Named<NoSolutionReason>{"Breakdown", NoSolutionReason::Breakdown}};
constexpr std::array kSeries{Named<Series>{"E6", Series::E6},   Named<Series>{"E12", Series::E12},
                             Named<Series>{"E24", Series::E24}, Named<Series>{"E48", Series::E48},
                             Named<Series>{"E96", Series::E96}, Named<Series>{"E192", Series::E192}};
constexpr std::array kDistributions{Named<Distribution>{"Uniform", Distribution::Uniform},
                                    Named<Distribution>{"Normal", Distribution::Normal}};
constexpr std::array kBands{Named<Band>{"Pass", Band::Pass}, Named<Band>{"Stop", Band::Stop}};

template <class Enum, std::size_t N>
void bindEnum(py::module_& module, const char* name, const char* doc, const std::array<Named<Enum>, N>& values) {
    py::enum_<Enum> bound(module, name, doc);
    for (const auto& entry : values) bound.value(entry.name, entry.value);
}

bool sameFolded(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The value whose record name (or, failing that, enum name) is `name`.
template <class Enum, std::size_t N>
std::optional<Enum> namedIn(const std::array<Named<Enum>, N>& values, std::string_view name) {
    for (const auto& entry : values)
        if (sameFolded(record::nameOf(entry.value), name) || sameFolded(entry.name, name)) return entry.value;
    return std::nullopt;
}

// "chebyshev|butterworth": the record names of the table, in lower case.
template <class Enum, std::size_t N>
std::string namesIn(const std::array<Named<Enum>, N>& values) {
    std::string names;
    for (const auto& entry : values) {
        if (!names.empty()) names += '|';
        for (const char c : record::nameOf(entry.value)) names += static_cast<char>(std::tolower(c));
    }
    return names;
}

}  // namespace

const std::string& filterKindNames() {
    static const std::string names = namesIn(kFilterKinds);
    return names;
}
const std::string& approximationNames() {
    static const std::string names = namesIn(kApproximations);
    return names;
}
const std::string& responseNames() {
    static const std::string names = namesIn(kResponses);
    return names;
}
const std::string& ladderFormNames() {
    static const std::string names = namesIn(kLadderForms);
    return names;
}

std::optional<FilterKind> filterKindNamed(std::string_view name) { return namedIn(kFilterKinds, name); }
std::optional<Approximation> approximationNamed(std::string_view name) { return namedIn(kApproximations, name); }
std::optional<Response> responseNamed(std::string_view name) { return namedIn(kResponses, name); }
std::optional<LadderForm> ladderFormNamed(std::string_view name) { return namedIn(kLadderForms, name); }

// varnel-design's --equal takes c or r as well.
std::optional<EqualParts> equalPartsNamed(std::string_view name) {
    if (sameFolded(name, "c")) return EqualParts::Capacitors;
    if (sameFolded(name, "r")) return EqualParts::Resistors;
    return namedIn(kEqualParts, name);
}

void bindEnums(py::module_& module) {
    bindEnum(module, "FilterKind", "Passive LC ladder or active Sallen-Key chain.", kFilterKinds);
    bindEnum(module, "Approximation", "The filter family: the approximation of the ideal response.", kApproximations);
    bindEnum(module, "Response", "Low-pass, high-pass, band-pass or band-reject.", kResponses);
    bindEnum(module, "LadderForm", "T: a series arm at the source first; Pi: a shunt arm first.", kLadderForms);
    bindEnum(module, "EqualParts", "Which parts of every Sallen-Key section share its common value.",
             kEqualParts);
    bindEnum(module, "Arm", "Where a ladder element sits: in a series or a shunt arm.", kArms);
    bindEnum(module, "LadderElementKind", "An inductor, a capacitor, or an L and C in series or in parallel.",
             kLadderElementKinds);
    bindEnum(module, "Joining",
             "How the pieces of a ladder arm are joined: a single piece, or two resonators in series or in "
             "parallel (band filters of the families with notches).",
             kJoinings);
    bindEnum(module, "PartKind", "A resistor or a capacitor of a Sallen-Key chain.", kPartKinds);
    bindEnum(module, "NoSolutionReason", "Why the section equations of a chain have no solution.",
             kNoSolutionReasons);
    bindEnum(module, "Series", "The preferred values of IEC 60063.", kSeries);
    bindEnum(module, "Distribution",
             "How a part is drawn around its value: Uniform within the tolerance, Normal with 3 sigma = tolerance.",
             kDistributions);
    bindEnum(module, "Band", "A pass band or a stop band of the scheme.", kBands);
}

}  // namespace varnel::python
