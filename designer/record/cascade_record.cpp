/*
 * Reads and writes the JSON record of an active cascade. Writing maps the requirements, order and
 * sections to ordered fields, with frequencies in hertz. Reading checks field after field and
 * throws FieldError on the first bad one, rebuilds estimate, approximation and frequency map from
 * the requirements, and redesigns each section from its topology and target before replacing its
 * part values with the recorded ones. cascadeOfRecord turns a thrown error into a RecordProblem,
 * so a caller gets either a whole CascadeResult or one reason. The word functions serve both
 * directions, so a word written for a listed value reads back to that value.
 */
#include "designer/record/cascade_record.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "designer/record/design_inputs.h"
#include "filter/approximation.h"

namespace varnel::record {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using filter::Approximation;
using filter::SectionShape;
using filter::SectionTopology;

constexpr const char* kCascadeFilter = "active cascade";
constexpr double kTwoPi = 2 * std::numbers::pi;

// The values a record may name; reading accepts just the words that familyWords, topologyWords and
// shapeWords give for these, and lists them in this order in its error messages.
constexpr std::array kFamilies{Approximation::Chebyshev,        Approximation::Butterworth,
                               Approximation::InverseChebyshev, Approximation::Elliptic,
                               Approximation::Bessel,           Approximation::Legendre};
constexpr std::array kTopologies{SectionTopology::SallenKeyUnity, SectionTopology::SallenKeyEqual,
                                 SectionTopology::MultipleFeedback, SectionTopology::TowThomas,
                                 SectionTopology::FirstOrderRc};
constexpr std::array kShapes{SectionShape::LowPass,  SectionShape::HighPass,          SectionShape::BandPass,
                             SectionShape::Notch,    SectionShape::FirstOrderLowPass, SectionShape::FirstOrderHighPass};

double hertzOf(double radPerS) { return radPerS / kTwoPi; }

// The angular frequency that the record's hertz came from: the one that
// writes back as the same number, so that a record read and written again
// is the same to the last digit.
double radPerSOf(double hz) {
    // Starts from hz times 2π and moves at most four steps of one representable double toward the
    // value whose hertzOf gives hz back, up when the round trip came out low and down when high;
    // if none matches within four steps, the last value is kept.
    double radPerS = hz * kTwoPi;
    for (int step = 0; step < 4 && hertzOf(radPerS) != hz; ++step)
        radPerS = std::nextafter(radPerS, hertzOf(radPerS) < hz ? INFINITY : 0.0);
    return radPerS;
}

const char* unitOf(filter::PartKind kind) { return kind == filter::PartKind::Resistor ? "ohm" : "F"; }

// ---- Reading --------------------------------------------------------------

struct FieldError {
    std::string field;
    std::string expected;
};

const json& member(const json& object, const char* name, const std::string& path) {
    // The error names the full path: path "sections[2]." and name "gain" give field
    // "sections[2].gain".
    if (!object.is_object() || !object.contains(name)) throw FieldError{path + name, "present"};
    return object.at(name);
}

double numberAt(const json& object, const char* name, const std::string& path) {
    const json& value = member(object, name, path);
    if (!value.is_number() || !std::isfinite(value.get<double>())) throw FieldError{path + name, "a number"};
    return value.get<double>();
}

double positiveAt(const json& object, const char* name, const std::string& path) {
    const double value = numberAt(object, name, path);
    if (!(value > 0)) throw FieldError{path + name, "above 0"};
    return value;
}

const std::string& textAt(const json& object, const char* name, const std::string& path, const std::string& allowed) {
    const json& value = member(object, name, path);
    if (!value.is_string()) throw FieldError{path + name, allowed};
    // The reference points into the JSON object, so it stays valid only while that object lives.
    return value.get_ref<const std::string&>();
}

template <class Enum, std::size_t N>
Enum wordsAt(const json& object, const char* name, const std::string& path, const std::array<Enum, N>& choices,
             std::string (*words)(Enum)) {
    std::string allowed;
    // Builds the quoted list for messages, such as "\"low-pass\", \"high-pass\", ..." for shapes;
    // the same text is reported whether the field is not a string or not one of the words.
    for (Enum choice : choices) allowed += (allowed.empty() ? "\"" : ", \"") + words(choice) + "\"";
    const std::string& text = textAt(object, name, path, "one of " + allowed);
    for (Enum choice : choices)
        if (words(choice) == text) return choice;
    throw FieldError{path + name, "one of " + allowed};
}

// The path is empty, so this reads only top-level fields.
int wholeAt(const json& object, const char* name, int lowest, int highest) {
    const json& value = member(object, name, "");
    const std::string range = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    if (!value.is_number_integer()) throw FieldError{name, range};
    const auto number = value.get<std::int64_t>();
    // Read as int first, a larger number would wrap into the range.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)
                                   : number > highest)
        throw FieldError{name, range};
    // Reached only with number no greater than highest, so once lowest is checked the narrowing
    // cast below stays in int range.
    if (number < lowest)
        throw FieldError{name, range};
    return static_cast<int>(number);
}

// The scheme within the limits varnel-design takes for a cascade.
filter::Requirements requirementsFrom(const json& record) {
    filter::Requirements requirements;
    requirements.kind = filter::FilterKind::Active;
    requirements.approximation = wordsAt(record, "approximation", "", kFamilies, familyWords);
    const auto response = responseNamed(textAt(record, "response", "", "lowpass, highpass, bandpass or bandreject"));
    if (!response) throw FieldError{"response", "lowpass, highpass, bandpass or bandreject"};
    requirements.response = *response;
    requirements.passAttenuationDb = numberAt(record, "passDb", "");
    // Attenuations are negative dB: passDb -1 with stopDb -40 passes, while stopDb -0.5 fails
    // because it is not below passDb.
    if (!(requirements.passAttenuationDb > -100 && requirements.passAttenuationDb < 0))
        throw FieldError{"passDb", "between -100 and 0 dB, both excluded"};
    requirements.stopAttenuationDb = numberAt(record, "stopDb", "");
    if (!(requirements.stopAttenuationDb > -100 && requirements.stopAttenuationDb < requirements.passAttenuationDb))
        throw FieldError{"stopDb", "between -100 dB and passDb, both excluded"};
    const json& edges = member(record, "edgesHz", "");
    // edgeCount gives how many edges the response needs; the array must have exactly that many.
    const auto count = static_cast<std::size_t>(edgeCount(requirements.response));
    const std::string expected = std::to_string(count) + " increasing frequencies above 0 and below 1 MHz";
    if (!edges.is_array() || edges.size() != count) throw FieldError{"edgesHz", expected};
    double previousHz = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // A non-number becomes NaN so that the comparison below fails; edges 1000 and 2000 pass,
        // while 2000 then 1000 fails, and so does 1e6 itself.
        const double hz = edges[k].is_number() ? edges[k].get<double>() : NAN;
        if (!(hz > previousHz && hz < 1e6)) throw FieldError{"edgesHz", expected};
        requirements.edgeHz[k] = previousHz = hz;
    }
    return requirements;
}

// Pairs a topology with the shapes it builds: first-order RC only first-order shapes, Tow-Thomas
// every shape that is not first order, both Sallen-Key kinds low-pass and high-pass, multiple
// feedback those two and band-pass; an unlisted topology gives false.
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
    target.poleRadPerS = radPerSOf(positiveAt(fields, "f0Hz", path));
    // q must be above 0 for shapes that are not first order and notchHz only for a notch;
    // otherwise any finite number is taken.
    target.q = filter::isFirstOrder(shape) ? numberAt(fields, "q", path) : positiveAt(fields, "q", path);
    target.zeroRadPerS =
        radPerSOf(shape == SectionShape::Notch ? positiveAt(fields, "notchHz", path) : numberAt(fields, "notchHz", path));
    target.gain = positiveAt(fields, "gain", path);
    return target;
}

// The section's circuit (its nodes and op-amps) from its topology and
// target, with the part values of the record.
filter::ActiveSection sectionFrom(const json& fields, const std::string& path) {
    const SectionTopology topology = wordsAt(fields, "topology", path, kTopologies, topologyWords);
    const SectionShape shape = wordsAt(fields, "shape", path, kShapes, shapeWords);
    if (!realises(topology, shape))
        throw FieldError{path + "shape", "one that a " + topologyWords(topology) + " section realises"};
    const filter::SectionTarget target = targetFrom(fields, shape, path);
    // The section is redesigned with an E6 starting capacitor to get its circuit and part list;
    // only the part values are then replaced by the record's.
    filter::ActiveSection section =
        filter::designSection(target, topology, filter::startingCapacitor(target.poleRadPerS, filter::Series::E6),
                              filter::Series::E6);
    const json& parts = member(fields, "parts", path);
    std::string names;
    for (const auto& part : section.parts) names += (names.empty() ? "" : ", ") + part.name;
    // The record must list the same parts, in the same order, as the redesign; a count mismatch
    // names every expected part in the message.
    if (!parts.is_array() || parts.size() != section.parts.size())
        throw FieldError{path + "parts", "the parts " + names + " of this section"};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        filter::SectionPart& part = section.parts[k];
        const std::string at = path + "parts[" + std::to_string(k) + "].";
        if (textAt(parts[k], "name", at, "\"" + part.name + "\"") != part.name)
            throw FieldError{at + "name", "\"" + part.name + "\""};
        if (textAt(parts[k], "unit", at, std::string("\"") + unitOf(part.kind) + "\"") != unitOf(part.kind))
            throw FieldError{at + "unit", std::string("\"") + unitOf(part.kind) + "\""};
        // Recorded values replace the designed ones as they stand, with no check against the
        // target.
        part.value = positiveAt(parts[k], "value", at);
    }
    return section;
}

CascadeResult cascadeFrom(const json& record) {
    // The version must equal kRecordVersion exactly; a missing key fails the same way.
    if (!record.contains("version") || record["version"] != kRecordVersion)
        throw FieldError{"version", std::to_string(kRecordVersion)};
    CascadeResult result;
    filter::ActiveCascade& cascade = result.cascade;
    cascade.requirements = requirementsFrom(record);
    // The order is bounded but need not equal the estimate; the approximation below is built for
    // the recorded order.
    result.order = wholeAt(record, "order", 1, filter::kHighestCascadeOrder);
    result.estimate = filter::estimateOrder(cascade.requirements);
    // The scheme takes attenuations as positive dB: passDb -1 and stopDb -40 give 1 and 40.
    const filter::NormalisedScheme scheme{std::abs(cascade.requirements.passAttenuationDb),
                                          std::abs(cascade.requirements.stopAttenuationDb),
                                          result.estimate.selectivity};
    cascade.function = filter::approximate(cascade.requirements.approximation, result.order, scheme);
    cascade.map = filter::frequencyMapOf(cascade.requirements.response, result.estimate);
    cascade.gbwHz = numberAt(record, "gbwHz", "");
    // Zero is accepted on its own; any other value must be positive and below 1e12 Hz.
    if (!(cascade.gbwHz == 0 || (cascade.gbwHz > 0 && cascade.gbwHz < 1e12)))
        throw FieldError{"gbwHz", "0 (ideal op-amps) or above 0 and below 1 THz"};
    // gbwCompensated is optional; when it is absent the cascade keeps its default.
    if (record.contains("gbwCompensated")) {
        if (!record["gbwCompensated"].is_boolean()) throw FieldError{"gbwCompensated", "true or false"};
        cascade.gbwCompensated = record["gbwCompensated"].get<bool>();
    }
    cascade.slewVoltsPerSecond = numberAt(record, "slewVoltsPerSecond", "");
    if (!(cascade.slewVoltsPerSecond == 0 || (cascade.slewVoltsPerSecond > 0 && cascade.slewVoltsPerSecond < 1e12)))
        throw FieldError{"slewVoltsPerSecond", "0 (not checked) or above 0 and below 1e12 V/s"};
    cascade.referenceGain = positiveAt(record, "referenceGain", "");
    const json& sections = member(record, "sections", "");
    // From 1 to twice kHighestCascadeOrder sections are accepted.
    if (!sections.is_array() || sections.empty() || sections.size() > 2 * filter::kHighestCascadeOrder)
        throw FieldError{"sections", "a list of 1 to 40 sections"};
    for (std::size_t k = 0; k < sections.size(); ++k)
        cascade.sections.push_back(sectionFrom(sections[k], "sections[" + std::to_string(k) + "]."));
    return result;
}

}  // namespace

// The default branch gives "Legendre" for any value not named above.
std::string familyWords(Approximation approximation) {
    switch (approximation) {
        case Approximation::Chebyshev: return "Chebyshev";
        case Approximation::Butterworth: return "Butterworth";
        case Approximation::InverseChebyshev: return "inverse Chebyshev";
        case Approximation::Elliptic: return "elliptic";
        case Approximation::Bessel: return "Bessel";
        default: return "Legendre";
    }
}

std::string topologyWords(SectionTopology topology) {
    switch (topology) {
        case SectionTopology::SallenKeyUnity: return "Sallen-Key";
        case SectionTopology::SallenKeyEqual: return "equal-component Sallen-Key";
        case SectionTopology::MultipleFeedback: return "multiple-feedback";
        case SectionTopology::TowThomas: return "Tow-Thomas";
        default: return "buffered RC";
    }
}

std::string shapeWords(SectionShape shape) {
    switch (shape) {
        case SectionShape::LowPass: return "low-pass";
        case SectionShape::HighPass: return "high-pass";
        case SectionShape::BandPass: return "band-pass";
        case SectionShape::Notch: return "notch";
        case SectionShape::FirstOrderLowPass: return "first-order low-pass";
        default: return "first-order high-pass";
    }
}

// Frequencies are written in hertz through hertzOf, which radPerSOf inverts on reading; parts keep
// the order of section.parts, which reading requires.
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
    // ordered_json keeps this field order; estimatedOrder is written but not read back, because
    // reading estimates the order again.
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
    // Each text field must be present and a string equal to the expected text; no other field is
    // checked here, so a record that passes can still fail in cascadeOfRecord.
    const auto textIs = [&record](const char* name, const char* text) {
        return record.contains(name) && record[name].is_string() && record[name] == text;
    };
    return record.is_object() && textIs("format", kRecordFormat) && textIs("filter", kCascadeFilter);
}

std::variant<CascadeResult, RecordProblem> cascadeOfRecord(const json& record) {
    // FieldError, invalid_argument thrown while designing and json exceptions each get their own
    // message; FieldError{"passDb", "between -100 and 0 dB, both excluded"} becomes "field passDb
    // must be between -100 and 0 dB, both excluded". Other exceptions pass through.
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
