#include "record/cascade_inputs.h"

namespace varnel::record {
namespace {

constexpr double kCascadeEdgeLimitHz = 1e6;
constexpr double kCapacitorLimitFarad = 10e-3;
constexpr double kGainBandwidthLimitHz = 1e12;
constexpr double kSlewLimitVoltsPerSecond = 1e12;

// Written as a comparison that NaN fails, so that no number slips past.
bool inside(double value, double low, double high) { return value > low && value < high; }


}  // namespace

std::optional<InputProblem> checkCascadeScheme(const filter::Requirements& requirements) {
    return checkScheme(requirements, kCascadeEdgeLimitHz, "1 MHz");
}

std::optional<InputProblem> checkCascadeChoices(const CascadeChoices& choices) {
    if (choices.order < 0 || choices.order > filter::kHighestCascadeOrder)
        return InputProblem{InputField::Order, "1 to 20 for an active cascade"};
    if (choices.capacitorFarad && !inside(*choices.capacitorFarad, 0, kCapacitorLimitFarad))
        return InputProblem{InputField::Capacitor, "farads above 0 and below 10 mF"};
    // Below 1 Hz no op-amp amplifies at all, and the cascade's gain leaves
    // the doubles (1e-30 Hz gives a pass-band gain of -3346 dB).
    if (choices.gbwHz && !(*choices.gbwHz >= 1 && *choices.gbwHz < kGainBandwidthLimitHz))
        return InputProblem{InputField::GainBandwidth, "from 1 Hz to below 1 THz"};
    if (choices.slewVoltsPerSecond && !inside(*choices.slewVoltsPerSecond, 0, kSlewLimitVoltsPerSecond))
        return InputProblem{InputField::SlewRate, "above 0 and below 1e12 V/s"};
    return std::nullopt;
}

CascadeChoices choicesOf(const filter::CascadeOptions& options, int order) {
    const auto given = [](double value) { return value == 0 ? std::nullopt : std::optional(value); };
    return {order, options.capacitorFarad, given(options.gbwHz), given(options.slewVoltsPerSecond)};
}

std::optional<InputProblem> checkCascadeInputs(const CascadeInputs& inputs) {
    if (auto problem = checkCascadeScheme(inputs.requirements)) return problem;
    return checkCascadeChoices(choicesOf(inputs.options, inputs.order));
}

}  // namespace varnel::record
