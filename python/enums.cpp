// The library's choices as Python enums. The choices of a design request
// take their members from the name tables of the record (choice_names.h);
// the others, which only describe a result, are one table each here.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "varnel/filter/analysis.h"
#include "record/choice_names.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using namespace filter;

template <class Enum>
struct Named {
    const char* name;
    Enum value;
};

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
constexpr std::array kBands{Named<Band>{"Pass", Band::Pass}, Named<Band>{"Stop", Band::Stop}};

template <class Enum, std::size_t N>
void bindEnum(py::module_& module, const char* name, const char* doc, const std::array<Named<Enum>, N>& values) {
    py::enum_<Enum> bound(module, name, doc);
    for (const auto& entry : values) bound.value(entry.name, entry.value);
}


}  // namespace

const std::string& filterKindNames() {
    static const std::string names = record::typedNames<FilterKind>();
    return names;
}
const std::string& approximationNames() {
    static const std::string names = record::typedNames<Approximation>();
    return names;
}
const std::string& responseNames() {
    static const std::string names = record::typedNames<Response>();
    return names;
}
const std::string& ladderFormNames() {
    static const std::string names = record::typedNames<LadderForm>();
    return names;
}

// By the record's name or the enum's member, in any case; EqualParts takes
// varnel-design's c and r as well.
std::optional<FilterKind> filterKindNamed(std::string_view name) { return record::choiceTyped<FilterKind>(name); }
std::optional<Approximation> approximationNamed(std::string_view name) {
    return record::choiceTyped<Approximation>(name);
}
std::optional<Response> responseNamed(std::string_view name) { return record::choiceTyped<Response>(name); }
std::optional<LadderForm> ladderFormNamed(std::string_view name) { return record::choiceTyped<LadderForm>(name); }
std::optional<EqualParts> equalPartsNamed(std::string_view name) { return record::choiceTyped<EqualParts>(name); }

void bindEnums(py::module_& module) {
    bindChoice<FilterKind>(module, "FilterKind", "Passive LC ladder or active Sallen-Key chain.");
    bindChoice<Approximation>(module, "Approximation", "The filter family: the approximation of the ideal response.");
    bindChoice<Response>(module, "Response", "Low-pass, high-pass, band-pass or band-reject.");
    bindChoice<LadderForm>(module, "LadderForm", "T: a series arm at the source first; Pi: a shunt arm first.");
    bindChoice<EqualParts>(module, "EqualParts", "Which parts of every Sallen-Key section share its common value.");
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
    bindChoice<Series>(module, "Series", "The preferred values of IEC 60063.");
    bindChoice<Distribution>(module, "Distribution",
             "How a part is drawn around its value: Uniform within the tolerance, Normal with 3 sigma = tolerance.");
    bindEnum(module, "Band", "A pass band or a stop band of the scheme.", kBands);
}

}  // namespace varnel::python
