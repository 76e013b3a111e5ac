#pragma once
// Why the inputs give no design to hand out, in one line each: a scheme that
// needs a higher order than the filter kind offers, section equations
// without a solution, or a ladder whose values overflow or vanish. Shared by
// every program that designs from given inputs, so that each says it alike.

#include <optional>
#include <string>
#include <string_view>

#include "record/design_inputs.h"

namespace varnel::record {

// Before the design: the highest order the filter kind offers, when the
// scheme needs more and no order was chosen.
std::optional<std::string> orderBeyondLimit(const DesignInputs& inputs);
// The same for an active cascade's order (estimated or chosen), with the
// front end's spelling of the order option ("--order", "order=").
std::optional<std::string> cascadeOrderBeyondLimit(int order, std::string_view orderOption);

// After the design: the same words as designer's no-solution screen and why,
// or the ladder that cannot be built.
std::optional<std::string> designFailure(const filter::Design& design);

// The inputs designed, or the line that says why not.
struct DesignOutcome {
    std::optional<filter::Design> design;
    std::string failure;
};

DesignOutcome designOf(const DesignInputs& inputs);

}  // namespace varnel::record
