#pragma once
// What an active cascade is made from, and its limits: the scheme within the
// active dialog's limits (any response), the order, the starting capacitor
// and the op-amps. varnel-design's options, the Python module's keywords and
// a cascade's record are all checked here, each front end naming the field
// its own way.

#include <optional>

#include "varnel/filter/active/active_cascade.h"
#include "record/design_inputs.h"

namespace varnel::record {

struct CascadeInputs {
    filter::Requirements requirements;
    filter::CascadeOptions options;
    int order = 0;  // 0: the estimated order
};

// The first entry of the scheme outside the limits, if any.
std::optional<InputProblem> checkCascadeScheme(const filter::Requirements& requirements);

// The choices of a cascade as asked for: each left out takes its default
// (the estimated order, a capacitor from each section's frequency, ideal
// op-amps, no slew check).
struct CascadeChoices {
    int order = 0;
    std::optional<double> capacitorFarad;
    std::optional<double> gbwHz;
    std::optional<double> slewVoltsPerSecond;
};

// The first choice outside the limits, if any.
std::optional<InputProblem> checkCascadeChoices(const CascadeChoices& choices);

// The choices of options as asked for; 0 is no GBW or slew rate asked.
CascadeChoices choicesOf(const filter::CascadeOptions& options, int order);

std::optional<InputProblem> checkCascadeInputs(const CascadeInputs& inputs);

}  // namespace varnel::record
