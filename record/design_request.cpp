#include "record/design_request.h"

#include <array>
#include <cmath>

namespace varnel::record {
namespace {

constexpr long long kMostTrials = 10'000'000;

// Written as comparisons that NaN fails, so that no number slips past.
bool lossAllowed(double db) { return db > -100 && db < 0; }
bool percentAllowed(double percent) { return percent >= 0 && percent < 100; }

constexpr std::array kFieldSpellings{
    FieldSpelling{InputField::Response, "--response", "response", "requirements.response", "response"},
    FieldSpelling{InputField::PassAttenuation, "--pass-db", "pass_db", "requirements.passAttenuationDb", "passDb"},
    FieldSpelling{InputField::StopAttenuation, "--stop-db", "stop_db", "requirements.stopAttenuationDb", "stopDb"},
    FieldSpelling{InputField::Edges, "--edges", "edges_hz", "requirements.edgesHz", "edgesHz"},
    FieldSpelling{InputField::Order, "--order", "order", "choices.order", "order"},
    FieldSpelling{InputField::Source, "--source", "source_ohm", "choices.sourceOhm", ""},
    FieldSpelling{InputField::Value, "--value", "value", "choices.sectionValues", ""},
    FieldSpelling{InputField::SectionValues, "--section-values", "section_values", "choices.sectionValues", ""},
    FieldSpelling{InputField::Gain, "--gain", "gain", "choices.gain", ""},
    // The unit of the result screen follows from the edges where no record gives it.
    FieldSpelling{InputField::FrequencyUnit, "--edges", "edges_hz", "choices.frequencyUnit", ""},
    FieldSpelling{InputField::Approximation, "--approximation", "approximation", "requirements.approximation",
                  "approximation"},
    FieldSpelling{InputField::Capacitor, "--value", "value", "", ""},
    FieldSpelling{InputField::GainBandwidth, "--gbw", "gbw_hz", "", "gbwHz"},
    FieldSpelling{InputField::SlewRate, "--slew", "slew_v_per_us", "", "slewVoltsPerSecond"},
    FieldSpelling{InputField::CheckPassLoss, "--check-pass-db", "check_pass_db", "", ""},
    FieldSpelling{InputField::CheckStopLoss, "--check-stop-db", "check_stop_db", "", ""},
    FieldSpelling{InputField::Tolerances, "--tolerance", "tolerances", "", ""},
    FieldSpelling{InputField::Trials, "--trials", "trials", "", ""},
    FieldSpelling{InputField::ResonatorInductance, "--resonator-l", "", "choices.resonatorHenry", ""}};

}  // namespace

CircuitKind circuitOf(const DesignInputs& inputs) {
    return inputs.requirements.kind == filter::FilterKind::Active ? CircuitKind::SallenKeyChain : CircuitKind::Ladder;
}

std::optional<InputProblem> checkAnalysis(const AnalysisChoices& analysis) {
    if (analysis.checkPassDb && !lossAllowed(*analysis.checkPassDb))
        return InputProblem{InputField::CheckPassLoss, "a loss in dB with -100 < DB < 0"};
    if (analysis.checkStopDb && !lossAllowed(*analysis.checkStopDb))
        return InputProblem{InputField::CheckStopLoss, "a loss in dB with -100 < DB < 0"};
    // Losses are negative: the stop band's least loss lies below the pass band's largest.
    if (analysis.checkPassDb && analysis.checkStopDb && !(*analysis.checkStopDb < *analysis.checkPassDb))
        return InputProblem{InputField::CheckStopLoss, "a loss below the pass-band limit"};
    if (const auto& t = analysis.tolerances;
        t && !(percentAllowed(t->inductorPercent) && percentAllowed(t->capacitorPercent) &&
               percentAllowed(t->resistorPercent)))
        return InputProblem{InputField::Tolerances, "L, C and R with 0 <= percent < 100"};
    if (analysis.trials && (*analysis.trials < 1 || *analysis.trials > kMostTrials))
        return InputProblem{InputField::Trials, "a whole number 1..10000000"};
    return std::nullopt;
}

std::optional<InputProblem> checkRequest(const DesignRequest& request) {
    std::optional<InputProblem> problem;
    if (request.circuit == CircuitKind::Cascade) {
        problem = checkCascadeScheme(request.inputs.requirements);
        if (!problem) problem = checkCascadeChoices(request.cascade);
    } else {
        problem = checkInputs(request.inputs);
    }
    return problem ? problem : checkAnalysis(request.analysis);
}

const FieldSpelling& fieldSpellingOf(InputField field) {
    for (const FieldSpelling& spelling : kFieldSpellings)
        if (spelling.field == field) return spelling;
    return kFieldSpellings.front();
}

}  // namespace varnel::record
