#include "record/cascade_record.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "record/cascade_inputs.h"
#include "record/design_inputs.h"
#include "record/design_request.h"
#include "record/record_fields.h"
#include "varnel/filter/approximation/approximation.h"

namespace varnel::record {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using filter::Approximation;
using filter::SectionShape;
using filter::SectionTopology;

constexpr const char* kCascadeFilter = "active cascade";
constexpr double kTwoPi = 2 * std::numbers::pi;

double hertzOf(double radPerS) { return radPerS / kTwoPi; }

// The angular frequency that the record's hertz came from: the one that
// writes back as the same number, so that a record read and written again
// is the same to the last digit.
double radPerSOf(double hz) {
    double radPerS = hz * kTwoPi;
    for (int step = 0; step < 4 && hertzOf(radPerS) != hz; ++step)
        radPerS = std::nextafter(radPerS, hertzOf(radPerS) < hz ? INFINITY : 0.0);
    return radPerS;
}

const char* unitOf(filter::PartKind kind) { return kind == filter::PartKind::Resistor ? "ohm" : "F"; }

// ---- Reading --------------------------------------------------------------

using namespace fields;

// 0 where a section has no notch.
double notNegativeAt(const json& object, const char* name, const std::string& path) {
    const double value = numberAt(object, name, path);
    if (value < 0) throw FieldError{path + name, "0 or above"};
    return value;
}

// A positive number no larger than `most`: the record's frequencies and gains
// are used in products that must stay within the doubles.
double boundedAt(const json& object, const char* name, const std::string& path, double most, const char* allowed) {
    const double value = numberAt(object, name, path);
    if (!(value > 0 && value <= most)) throw FieldError{path + name, allowed};
    return value;
}

constexpr double kMostHz = 1e15;
constexpr const char* kFrequencyAllowed = "above 0 and at most 1e15 Hz";

// A choice written in its words ("multiple-feedback"), as the record writes it.
template <class Enum>
Enum wordsAt(const json& object, const char* name, const std::string& path) {
    std::string allowed;
    for (const auto& entry : namesOf<Enum>())
        allowed += (allowed.empty() ? "\"" : ", \"") + std::string(entry.words) + "\"";
    const auto choice = choiceOfWords<Enum>(textAt(object, name, path, "one of " + allowed));
    if (!choice) throw FieldError{path + name, "one of " + allowed};
    return *choice;
}

// The scheme as recorded; the request's check follows.
filter::Requirements requirementsFrom(const json& record) {
    filter::Requirements requirements;
    requirements.kind = filter::FilterKind::Active;
    requirements.approximation = wordsAt<Approximation>(record, "approximation", "");
    const auto response = responseNamed(textAt(record, "response", "", "lowpass, highpass, bandpass or bandreject"));
    if (!response) throw FieldError{"response", "lowpass, highpass, bandpass or bandreject"};
    requirements.response = *response;
    requirements.passAttenuationDb = numberAt(record, "passDb", "");
    requirements.stopAttenuationDb = numberAt(record, "stopDb", "");
    const json& edges = member(record, "edgesHz", "");
    const auto count = static_cast<std::size_t>(edgeCount(requirements.response));
    if (!edges.is_array() || edges.size() != count)
        throw FieldError{"edgesHz", std::to_string(count) + " increasing frequencies above 0 and below 1 MHz"};
    // A text or null among the edges is no frequency: NaN fails the check below.
    for (std::size_t k = 0; k < count; ++k) requirements.edgeHz[k] = edges[k].is_number() ? edges[k].get<double>() : NAN;
    return requirements;
}

bool realises(SectionTopology topology, SectionShape shape) {
    switch (topology) {
        case SectionTopology::FirstOrderRc:
            return filter::isFirstOrder(shape);
        case SectionTopology::SallenKeyUnity:
        case SectionTopology::SallenKeyEqual:
            return shape == SectionShape::LowPass || shape == SectionShape::HighPass;
        case SectionTopology::MultipleFeedback:
            return shape == SectionShape::LowPass || shape == SectionShape::HighPass || shape == SectionShape::BandPass;
        case SectionTopology::TowThomas:
            return !filter::isFirstOrder(shape);
    }
    return false;
}

filter::SectionTarget targetFrom(const json& fields, SectionShape shape, const std::string& path) {
    filter::SectionTarget target;
    target.shape = shape;
    target.poleRadPerS = radPerSOf(boundedAt(fields, "f0Hz", path, kMostHz, kFrequencyAllowed));
    target.q = filter::isFirstOrder(shape) ? numberAt(fields, "q", path) : positiveAt(fields, "q", path);
    target.zeroRadPerS =
        radPerSOf(shape == SectionShape::Notch ? boundedAt(fields, "notchHz", path, kMostHz, kFrequencyAllowed)
                                               : notNegativeAt(fields, "notchHz", path));
    target.gain = boundedAt(fields, "gain", path, 1e15, "above 0 and at most 1e15");
    return target;
}

// The section's circuit (its nodes and op-amps) from its topology and
// target, with the part values of the record.
filter::ActiveSection sectionFrom(const json& fields, const std::string& path) {
    const SectionTopology topology = wordsAt<SectionTopology>(fields, "topology", path);
    const SectionShape shape = wordsAt<SectionShape>(fields, "shape", path);
    if (!realises(topology, shape))
        throw FieldError{path + "shape", "one that a " + topologyWords(topology) + " section realises"};
    const filter::SectionTarget target = targetFrom(fields, shape, path);
    filter::ActiveSection section =
        filter::designSection(target, topology, filter::startingCapacitor(target.poleRadPerS, filter::Series::E6),
                              filter::Series::E6);
    const json& parts = member(fields, "parts", path);
    std::string names;
    for (const auto& part : section.parts) names += (names.empty() ? "" : ", ") + part.name;
    if (!parts.is_array() || parts.size() != section.parts.size())
        throw FieldError{path + "parts", "the parts " + names + " of this section"};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        filter::SectionPart& part = section.parts[k];
        const std::string at = path + "parts[" + std::to_string(k) + "].";
        if (textAt(parts[k], "name", at, "\"" + part.name + "\"") != part.name)
            throw FieldError{at + "name", "\"" + part.name + "\""};
        if (textAt(parts[k], "unit", at, std::string("\"") + unitOf(part.kind) + "\"") != unitOf(part.kind))
            throw FieldError{at + "unit", std::string("\"") + unitOf(part.kind) + "\""};
        part.value = positiveAt(parts[k], "value", at);
    }
    return section;
}

CascadeResult cascadeFrom(const json& record) {
    if (!record.contains("version") || record["version"] != kRecordVersion)
        throw FieldError{"version", std::to_string(kRecordVersion)};
    CascadeResult result;
    filter::ActiveCascade& cascade = result.cascade;
    cascade.requirements = requirementsFrom(record);
    result.order = static_cast<int>(wholeAt(record, "order", "", 1, filter::kHighestCascadeOrder,
                                           "a whole number from 1 to " + std::to_string(filter::kHighestCascadeOrder)));
    filter::CascadeOptions options;
    options.gbwHz = cascade.gbwHz = numberAt(record, "gbwHz", "");
    options.slewVoltsPerSecond = cascade.slewVoltsPerSecond = numberAt(record, "slewVoltsPerSecond", "");
    DesignRequest request;
    request.circuit = CircuitKind::Cascade;
    request.inputs.requirements = cascade.requirements;
    request.cascade = choicesOf(options, result.order);
    if (const auto problem = checkRequest(request)) {
        // The record writes the defaults as 0.
        const char* zero = problem->field == InputField::GainBandwidth ? "0 (ideal op-amps) or "
                           : problem->field == InputField::SlewRate    ? "0 (not checked) or "
                                                                       : "";
        throw FieldError{std::string(fieldSpellingOf(problem->field).flatPath), zero + problem->allowed};
    }
    result.estimate = filter::estimateOrder(cascade.requirements);
    const filter::NormalisedScheme scheme{std::abs(cascade.requirements.passAttenuationDb),
                                          std::abs(cascade.requirements.stopAttenuationDb),
                                          result.estimate.selectivity};
    cascade.function = filter::approximate(cascade.requirements.approximation, result.order, scheme);
    cascade.map = filter::frequencyMapOf(cascade.requirements.response, result.estimate);
    if (record.contains("gbwCompensated")) {
        if (!record["gbwCompensated"].is_boolean()) throw FieldError{"gbwCompensated", "true or false"};
        cascade.gbwCompensated = record["gbwCompensated"].get<bool>();
    }
    cascade.referenceGain = boundedAt(record, "referenceGain", "", 1e15, "above 0 and at most 1e15 (300 dB)");
    const json& sections = member(record, "sections", "");
    if (!sections.is_array() || sections.empty() || sections.size() > 2 * filter::kHighestCascadeOrder)
        throw FieldError{"sections", "a list of 1 to 40 sections"};
    // The order and the sections must tell of one cascade.
    const std::size_t expected = filter::factorSections(cascade.function, cascade.map).size();
    if (sections.size() != expected)
        throw FieldError{"sections", "a list of " + std::to_string(expected) + " sections for order " +
                                         std::to_string(result.order)};
    for (std::size_t k = 0; k < sections.size(); ++k)
        cascade.sections.push_back(sectionFrom(sections[k], "sections[" + std::to_string(k) + "]."));
    return result;
}

}  // namespace

std::string familyWords(Approximation approximation) { return std::string(choiceWords(approximation)); }
std::string topologyWords(SectionTopology topology) { return std::string(choiceWords(topology)); }
std::string shapeWords(SectionShape shape) { return std::string(choiceWords(shape)); }

ordered_json sectionsRecordOf(const filter::ActiveCascade& cascade) {
    ordered_json sections = ordered_json::array();
    for (const filter::ActiveSection& section : cascade.sections) {
        ordered_json parts = ordered_json::array();
        for (const filter::SectionPart& part : section.parts)
            parts.push_back({{"name", part.name}, {"value", part.value}, {"unit", unitOf(part.kind)}});
        const filter::SectionTarget& t = section.target;
        sections.push_back({{"topology", topologyWords(section.topology)},
                            {"shape", shapeWords(t.shape)},
                            {"f0Hz", hertzOf(t.poleRadPerS)},
                            {"q", t.q},
                            {"notchHz", hertzOf(t.zeroRadPerS)},
                            {"gain", t.gain},
                            {"parts", parts}});
    }
    return sections;
}

ordered_json cascadeRecordOf(const filter::ActiveCascade& cascade, const filter::OrderEstimate& estimate, int order) {
    const auto& requirements = cascade.requirements;
    ordered_json edges = ordered_json::array();
    for (int k = 0; k < edgeCount(requirements.response); ++k)
        edges.push_back(requirements.edgeHz[static_cast<std::size_t>(k)]);
    return {{"format", kRecordFormat},
            {"version", kRecordVersion},
            {"filter", kCascadeFilter},
            {"approximation", familyWords(requirements.approximation)},
            {"response", std::string(nameOf(requirements.response))},
            {"passDb", requirements.passAttenuationDb},
            {"stopDb", requirements.stopAttenuationDb},
            {"edgesHz", edges},
            {"order", order},
            {"estimatedOrder", estimate.order},
            {"gbwHz", cascade.gbwHz},
            {"gbwCompensated", cascade.gbwCompensated},
            {"slewVoltsPerSecond", cascade.slewVoltsPerSecond},
            {"referenceGain", cascade.referenceGain},
            {"sections", sectionsRecordOf(cascade)}};
}

bool isCascadeRecord(const json& record) {
    const auto textIs = [&record](const char* name, const char* text) {
        return record.contains(name) && record[name].is_string() && record[name] == text;
    };
    return record.is_object() && textIs("format", kRecordFormat) && textIs("filter", kCascadeFilter);
}

std::variant<CascadeResult, RecordProblem> cascadeOfRecord(const json& record) {
    try {
        return cascadeFrom(record);
    } catch (const FieldError& error) {
        return RecordProblem{"field " + error.field + " must be " + error.expected};
    } catch (const std::invalid_argument& error) {
        return RecordProblem{std::string("no cascade for these requirements: ") + error.what()};
    } catch (const json::exception& error) {
        return RecordProblem{std::string("not a design record: ") + error.what()};
    }
}

}  // namespace varnel::record
