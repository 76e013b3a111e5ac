#pragma once
// The one line that refuses an ill-conditioned design (see
// varnel/filter/analysis/conditioning.h): why, and the highest order of the
// same scheme and options that is well-conditioned.
#include <string>

#include "record/design_inputs.h"
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/design.h"

namespace varnel::tools {

// Empty when the ladder can be built as written.
std::string conditioningRefusal(const record::DesignInputs& inputs, const filter::Design& design,
                                const filter::Ladder& ladder);

// Empty when the cascade can be built as written.
std::string conditioningRefusal(const filter::ActiveCascade& cascade, const filter::OrderEstimate& estimate,
                                int order, const filter::CascadeOptions& options);

}  // namespace varnel::tools
