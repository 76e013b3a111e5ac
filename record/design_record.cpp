#include "record/design_record.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "record/design_request.h"
#include "record/element_list.h"
#include "record/record_fields.h"

namespace varnel::record {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::string_view placementName(Placement placement) {
    switch (placement) {
        case Placement::SeriesArm:
        case Placement::SectionSeries: return "series";
        case Placement::ShuntArm: return "shunt";
        case Placement::SectionFeedback: return "feedback";
        default: return "ground";
    }
}

ordered_json requirementsOf(const filter::Requirements& requirements) {
    ordered_json edges = ordered_json::array();
    for (int k = 0; k < edgeCount(requirements.response); ++k)
        edges.push_back(requirements.edgeHz[static_cast<std::size_t>(k)]);
    return {{"filter", nameOf(requirements.kind)},
            {"approximation", nameOf(requirements.approximation)},
            {"response", nameOf(requirements.response)},
            {"passAttenuationDb", requirements.passAttenuationDb},
            {"stopAttenuationDb", requirements.stopAttenuationDb},
            {"edgesHz", edges}};
}

ordered_json choicesOf(const DesignInputs& inputs, int order) {
    ordered_json choices = {{"order", order},
                    {"orderChosen", inputs.options.order != 0},
                    {"frequencyUnit", nameOf(inputs.frequencyUnit)}};
    if (inputs.requirements.kind == filter::FilterKind::Passive) {
        choices["sourceOhm"] = inputs.options.passive.sourceOhm;
        choices["ladder"] = nameOf(inputs.options.passive.form);
        // Written only where a load was asked for, as the coupling below.
        if (inputs.options.passive.loadOhm > 0) choices["loadOhm"] = inputs.options.passive.loadOhm;
        // Written only for coupled resonators, so that every other record
        // stays as it was.
        if (inputs.options.passive.coupling != filter::Coupling::None) {
            choices["coupling"] = inputs.options.passive.coupling == filter::Coupling::TopCapacitor ? "top-C" : "top-L";
            choices["resonatorHenry"] = inputs.options.passive.resonatorHenry;
        }
    } else {
        const auto& active = inputs.options.active;
        choices["equal"] = nameOf(active.equal);
        ordered_json values = ordered_json::array();
        for (int k = 0; k < sectionCount(order); ++k)
            values.push_back(active.sectionValue[static_cast<std::size_t>(k)]);
        choices["sectionValues"] = values;
        choices["gain"] = active.gain;
    }
    return choices;
}

ordered_json estimateOf(const filter::OrderEstimate& estimate, filter::Response response) {
    ordered_json edges = ordered_json::array();
    for (int k = 0; k < edgeCount(response); ++k) edges.push_back(estimate.edgeHz[static_cast<std::size_t>(k)]);
    return {{"realOrder", estimate.realOrder},         {"order", estimate.order},
            {"selectivity", estimate.selectivity},     {"passPowerRatio", estimate.passPowerRatio},
            {"stopPowerRatio", estimate.stopPowerRatio}, {"lowPassEdgeHz", estimate.lowPassEdgeHz},
            {"centreHzSquared", estimate.centreHzSquared}, {"bandwidthHz", estimate.bandwidthHz},
            {"edgesHz", edges}};
}

ordered_json elementOf(const NamedElement& element, bool active) {
    ordered_json out = {{"designator", element.designator()},
                {"kind", nameOf(element.kind)},
                {"value", element.value},
                {"unit", baseUnitOf(element.kind)},
                {"placement", placementName(element.placement)}};
    if (active) {
        out["section"] = element.section;
        out["position"] = element.index;
        out["common"] = element.common;
    } else if (element.resonator != Resonator::None) {
        out["resonator"] = element.resonator == Resonator::Series ? "series" : "parallel";
    }
    if (element.joining != filter::Joining::Single)
        out["joinedWithArm"] = element.joining == filter::Joining::Series ? "series" : "parallel";
    return out;
}

ordered_json elementsOf(const std::vector<NamedElement>& elements, bool active) {
    ordered_json out = ordered_json::array();
    for (const auto& element : elements) out.push_back(elementOf(element, active));
    return out;
}

void addResult(ordered_json& record, const filter::Ladder& ladder) {
    record["elements"] = elementsOf(namedElements(ladder), false);
    record["rinOhm"] = ladder.sourceOhm;
    record["routOhm"] = ladder.loadOhm;
}

void addResult(ordered_json& record, const filter::SallenKeyChain& chain) {
    record["elements"] = elementsOf(namedElements(chain), true);
    record["gain"] = chain.gain;
    record["sections"] = chain.sections.size();
    double passBandGain = 1;
    for (std::size_t k = 0; k < chain.sections.size(); ++k) passBandGain *= chain.gain;
    record["passBandGain"] = passBandGain;
}

// ---- Reading --------------------------------------------------------------

// Beyond every order offered, yet far inside int, so that checkInputs can say which orders are.
constexpr std::int64_t kLargestOrderInRecord = 1000;

using namespace fields;

filter::Requirements requirementsFrom(const json& record) {
    const json& fields = member(record, "requirements", "");
    const std::string path = "requirements.";
    filter::Requirements requirements;
    requirements.kind = choiceAt(fields, "filter", path, filterKindNamed, "passive or active");
    requirements.approximation =
        choiceAt(fields, "approximation", path, approximationNamed,
                 "chebyshev, butterworth, inverse-chebyshev, elliptic, bessel or legendre");
    requirements.response =
        choiceAt(fields, "response", path, responseNamed, "lowpass, highpass, bandpass or bandreject");
    requirements.passAttenuationDb = numberAt(fields, "passAttenuationDb", path);
    requirements.stopAttenuationDb = numberAt(fields, "stopAttenuationDb", path);
    const json& edges = member(fields, "edgesHz", path);
    const auto count = static_cast<std::size_t>(edgeCount(requirements.response));
    if (!edges.is_array() || edges.size() != count)
        throw FieldError{path + "edgesHz", std::to_string(count) + " numbers for this response"};
    for (std::size_t k = 0; k < count; ++k) {
        if (!edges[k].is_number()) throw FieldError{path + "edgesHz", "numbers"};
        requirements.edgeHz[k] = finiteOf(edges[k], path + "edgesHz");
    }
    return requirements;
}

void activeChoicesFrom(const json& choices, filter::ActiveOptions& active) {
    const std::string path = "choices.";
    active.equal = choiceAt(choices, "equal", path, equalPartsNamed, "capacitors or resistors");
    const json& values = member(choices, "sectionValues", path);
    if (!values.is_array() || values.empty() || values.size() > active.sectionValue.size())
        throw FieldError{path + "sectionValues", "1 to 3 numbers"};
    for (std::size_t k = 0; k < active.sectionValue.size(); ++k) {
        const json& value = values[k < values.size() ? k : 0];
        if (!value.is_number()) throw FieldError{path + "sectionValues", "numbers"};
        active.sectionValue[k] = finiteOf(value, path + "sectionValues");
    }
    active.gain = numberAt(choices, "gain", path);
}

DesignInputs inputsFrom(const json& record) {
    if (!record.is_object() || record.value("format", "") != kRecordFormat)
        throw FieldError{"format", std::string("\"") + kRecordFormat + "\""};
    if (!record.contains("version") || record["version"] != kRecordVersion)
        throw FieldError{"version", std::to_string(kRecordVersion)};
    DesignInputs inputs;
    inputs.requirements = requirementsFrom(record);
    const json& choices = member(record, "choices", "");
    const std::string path = "choices.";
    const json& order = member(choices, "order", path);
    if (!order.is_number_integer()) throw FieldError{path + "order", "a whole number"};
    // Read as int, a larger number would wrap into another order or into "not chosen".
    const bool fits = order.is_number_unsigned()
                          ? order.get<std::uint64_t>() <= static_cast<std::uint64_t>(kLargestOrderInRecord)
                          : order.get<std::int64_t>() >= -kLargestOrderInRecord &&
                                order.get<std::int64_t>() <= kLargestOrderInRecord;
    if (!fits) throw FieldError{path + "order", "a whole number from 1 to 10"};
    // An estimated order is estimated again, so that the record reads as the
    // same design whether or not the user chose its order.
    const bool chosen = flagAt(choices, "orderChosen", path, true);
    inputs.options.order = chosen ? order.get<int>() : 0;
    inputs.frequencyUnit = choiceAt(choices, "frequencyUnit", path, frequencyUnitNamed, "Hz, kHz or MHz");
    if (inputs.requirements.kind == filter::FilterKind::Passive) {
        inputs.options.passive.sourceOhm = numberAt(choices, "sourceOhm", path);
        inputs.options.passive.form = choiceAt(choices, "ladder", path, ladderFormNamed, "T or Pi");
        if (choices.contains("loadOhm")) {
            inputs.options.passive.loadOhm = numberAt(choices, "loadOhm", path);
            if (!(inputs.options.passive.loadOhm > 0 && inputs.options.passive.loadOhm < 10000))
                throw FieldError{path + "loadOhm", "a resistance above 0 and below 10000 ohm"};
        }
        if (choices.contains("coupling")) {
            const auto coupling = choices["coupling"];
            if (coupling != "top-C" && coupling != "top-L") throw FieldError{path + "coupling", "top-C or top-L"};
            inputs.options.passive.coupling =
                coupling == "top-C" ? filter::Coupling::TopCapacitor : filter::Coupling::TopInductor;
            inputs.options.passive.resonatorHenry = numberAt(choices, "resonatorHenry", path);
        }
    } else {
        activeChoicesFrom(choices, inputs.options.active);
    }
    return inputs;
}

// The problem in the record's words; 0 is the program's own choice of a
// resonator's inductance.
std::string problemText(const InputProblem& problem) {
    const std::string field(fieldSpellingOf(problem.field).recordPath);
    const char* zero = problem.field == InputField::ResonatorInductance ? "0 (chosen by the program) or " : "";
    return field + ": allowed are " + zero + problem.allowed;
}

}  // namespace

ordered_json recordOf(const DesignInputs& inputs, const filter::Design& design) {
    ordered_json record = {{"format", kRecordFormat},
                   {"version", kRecordVersion},
                   {"requirements", requirementsOf(design.requirements)},
                   {"choices", choicesOf(inputs, design.order)},
                   {"orderEstimate", estimateOf(design.estimate, design.requirements.response)},
                   {"order", design.order},
                   {"prototype", {{"g", design.prototype.g}}}};
    std::visit(
        [&record](const auto& result) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(result)>, filter::NoSolution>)
                addResult(record, result);
        },
        design.result);
    return record;
}

std::string recordText(const DesignInputs& inputs, const filter::Design& design) {
    return recordOf(inputs, design).dump(2) + "\n";
}

std::variant<DesignInputs, RecordProblem> inputsOfRecord(const json& record) {
    try {
        DesignInputs inputs = inputsFrom(record);
        if (const auto problem = checkRequest({circuitOf(inputs), inputs, {}, {}}))
            return RecordProblem{problemText(*problem)};
        return inputs;
    } catch (const FieldError& error) {
        return RecordProblem{"field " + error.field + " must be " + error.expected};
    } catch (const json::exception& error) {
        return RecordProblem{std::string("not a design record: ") + error.what()};
    }
}

std::variant<DesignInputs, RecordProblem> inputsOfRecordText(const std::string& text) {
    const json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) return RecordProblem{"not JSON"};
    return inputsOfRecord(record);
}

}  // namespace varnel::record
