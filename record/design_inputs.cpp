#include "record/design_inputs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace varnel::record {
namespace {

using filter::Approximation;
using filter::EqualParts;
using filter::FilterKind;
using filter::LadderForm;
using filter::Response;

// Attenuations are typed as negative dB between these, both excluded.
constexpr double kLowestAttenuationDb = -100;
// Edges are typed below 1000 in the larger unit of the filter kind.
constexpr double kPassiveEdgeLimitHz = 1e9;
constexpr double kActiveEdgeLimitHz = 1e6;
constexpr double kSourceLimitOhm = 10000;
// Coupled resonators: the inductance of every resonator, 0 for the program's choice.
constexpr double kResonatorLimitHenry = 1e3;
constexpr double kGainLimit = 10000;
// The active dialog takes values below 10000 uF (or MOhm), and above 0.0009
// nF (or kOhm) for the sections after the first.
constexpr double kCapacitorLimitFarad = 10000e-6;
constexpr double kResistorLimitOhm = 10000e6;
constexpr double kLaterCapacitorFloorFarad = 0.0009e-9;
constexpr double kLaterResistorFloorOhm = 0.0009e3;

bool between(double value, double low, double high) { return value > low && value < high; }

std::optional<InputProblem> checkRequirements(const filter::Requirements& requirements) {
    const bool active = requirements.kind == FilterKind::Active;
    if (active && requirements.response != Response::LowPass && requirements.response != Response::HighPass)
        return InputProblem{InputField::Response, "lowpass or highpass for an active filter"};
    return active ? checkScheme(requirements, kActiveEdgeLimitHz, "1 MHz")
                  : checkScheme(requirements, kPassiveEdgeLimitHz, "1 GHz");
}

std::optional<InputProblem> checkActive(const filter::ActiveOptions& active) {
    const bool capacitors = active.equal == EqualParts::Capacitors;
    const double limit = capacitors ? kCapacitorLimitFarad : kResistorLimitOhm;
    const double floor = capacitors ? kLaterCapacitorFloorFarad : kLaterResistorFloorOhm;
    const std::string below = capacitors ? " and below 10 mF" : " and below 10 Gohm";
    if (!between(active.sectionValue[0], 0, limit)) return InputProblem{InputField::Value, "above 0" + below};
    for (std::size_t k = 1; k < active.sectionValue.size(); ++k) {
        if (!between(active.sectionValue[k], floor, limit))
            return InputProblem{InputField::SectionValues,
                                std::string("values above ") + (capacitors ? "0.9 pF" : "0.9 ohm") + below};
    }
    if (!between(active.gain, 0, kGainLimit))
        return InputProblem{InputField::Gain, "between 0 and 10000, both excluded"};
    return std::nullopt;
}

std::optional<InputProblem> checkOrder(const DesignInputs& inputs) {
    const int order = inputs.options.order;
    if (inputs.requirements.kind == FilterKind::Active) {
        if (order != 0 && (order < filter::kLowestActiveOrder || order > filter::kHighestActiveOrder))
            return InputProblem{InputField::Order, "2 to 6 for an active filter"};
    } else if (order != 0 && (order < filter::kLowestPassiveOrder || order > filter::kHighestFunctionOrder)) {
        return InputProblem{InputField::Order, "1 to 20 for a passive filter"};
    }
    return std::nullopt;
}

bool unitOffered(FilterKind kind, FrequencyUnit unit) {
    return kind == FilterKind::Active ? unit != FrequencyUnit::MHz : unit != FrequencyUnit::Hz;
}

}  // namespace

std::optional<InputProblem> checkScheme(const filter::Requirements& requirements, double edgeLimitHz,
                                        const char* edgeLimitText) {
    if (!between(requirements.passAttenuationDb, kLowestAttenuationDb, 0))
        return InputProblem{InputField::PassAttenuation, "between -100 and 0 dB, both excluded"};
    if (!between(requirements.stopAttenuationDb, kLowestAttenuationDb, requirements.passAttenuationDb))
        return InputProblem{InputField::StopAttenuation, "between -100 dB and the pass-band loss, both excluded"};
    double previousHz = 0;
    for (int k = 0; k < edgeCount(requirements.response); ++k) {
        const double edgeHz = requirements.edgeHz[static_cast<std::size_t>(k)];
        if (!between(edgeHz, previousHz, edgeLimitHz))
            return InputProblem{InputField::Edges, std::to_string(edgeCount(requirements.response)) +
                                                       " increasing frequencies above 0 and below " + edgeLimitText};
        previousHz = edgeHz;
    }
    return std::nullopt;
}

double hertzPer(FrequencyUnit unit) {
    switch (unit) {
        case FrequencyUnit::Hz: return 1;
        case FrequencyUnit::kHz: return 1e3;
        default: return 1e6;
    }
}

FrequencyUnit naturalUnit(const filter::Requirements& requirements) {
    const bool active = requirements.kind == FilterKind::Active;
    const FrequencyUnit smaller = active ? FrequencyUnit::Hz : FrequencyUnit::kHz;
    const FrequencyUnit larger = active ? FrequencyUnit::kHz : FrequencyUnit::MHz;
    const auto count = static_cast<std::size_t>(edgeCount(requirements.response));
    const double highestHz = *std::max_element(requirements.edgeHz.begin(), requirements.edgeHz.begin() + count);
    return highestHz < 1000 * hertzPer(smaller) ? smaller : larger;
}

int edgeCount(Response response) {
    return response == Response::BandPass || response == Response::BandReject ? 4 : 2;
}

int sectionCount(int order) { return order >= 6 ? 3 : order >= 4 ? 2 : 1; }

std::string_view nameOf(FilterKind kind) { return choiceName(kind); }
std::string_view nameOf(Approximation approximation) { return choiceName(approximation); }
std::string_view nameOf(Response response) { return choiceName(response); }
std::string_view nameOf(LadderForm form) { return choiceName(form); }
std::string_view nameOf(EqualParts equal) { return choiceName(equal); }
std::string_view nameOf(FrequencyUnit unit) { return choiceName(unit); }
std::optional<FilterKind> filterKindNamed(std::string_view name) { return choiceNamed<FilterKind>(name); }
std::optional<Approximation> approximationNamed(std::string_view name) { return choiceNamed<Approximation>(name); }
std::optional<Response> responseNamed(std::string_view name) { return choiceNamed<Response>(name); }
std::optional<LadderForm> ladderFormNamed(std::string_view name) { return choiceNamed<LadderForm>(name); }
std::optional<EqualParts> equalPartsNamed(std::string_view name) { return choiceNamed<EqualParts>(name); }
std::optional<FrequencyUnit> frequencyUnitNamed(std::string_view name) { return choiceNamed<FrequencyUnit>(name); }

std::optional<InputProblem> checkInputs(const DesignInputs& inputs) {
    if (auto problem = checkRequirements(inputs.requirements)) return problem;
    if (auto problem = checkOrder(inputs)) return problem;
    if (inputs.requirements.kind == FilterKind::Active &&
        !filter::hasClosedFormPrototype(inputs.requirements.approximation))
        return InputProblem{InputField::Approximation, "chebyshev or butterworth for an active filter"};
    if (inputs.requirements.kind == FilterKind::Active) {
        if (auto problem = checkActive(inputs.options.active)) return problem;
    } else if (!between(inputs.options.passive.sourceOhm, 0, kSourceLimitOhm)) {
        return InputProblem{InputField::Source, "between 0 and 10000 ohm, both excluded"};
    } else if (const double henry = inputs.options.passive.resonatorHenry;
               inputs.options.passive.coupling != filter::Coupling::None &&
               !(henry == 0 || (henry > 0 && henry <= kResonatorLimitHenry))) {
        return InputProblem{InputField::ResonatorInductance, "an inductance above 0 and up to 1 kH"};
    }
    if (!unitOffered(inputs.requirements.kind, inputs.frequencyUnit))
        return InputProblem{InputField::FrequencyUnit, "kHz or MHz for a passive filter, Hz or kHz for an active one"};
    return std::nullopt;
}

}  // namespace varnel::record
