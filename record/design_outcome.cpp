#include "record/design_outcome.h"

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/approximation/approximation.h"

namespace varnel::record {
namespace {

std::string noSolutionText(const filter::NoSolution& failure) {
    std::string why;
    switch (failure.reason) {
        case filter::NoSolutionReason::StepLimit: why = "the iteration did not settle within 200 steps"; break;
        case filter::NoSolutionReason::SingularJacobian: why = "the section equations became singular"; break;
        default: why = "an element value overflowed or vanished"; break;
    }
    return "No solution for chosen values (" + why + "). Try to change amplification or values of elements.";
}


}  // namespace

std::optional<std::string> orderBeyondLimit(const DesignInputs& inputs) {
    if (inputs.options.order != 0) return std::nullopt;
    const bool active = inputs.requirements.kind == filter::FilterKind::Active;
    const int highest = active ? filter::kHighestActiveOrder : filter::kHighestFunctionOrder;
    const filter::OrderEstimate estimate = filter::estimateOrder(inputs.requirements);
    if (estimate.order <= highest) return std::nullopt;
    const std::string kind = active ? " an active" : " a passive";
    // The estimate stops counting at its largest order: beyond it there is
    // no number worth giving (edges that close lose its digits), only words.
    if (estimate.order >= filter::kLargestEstimatedOrder)
        return "no order up to the " + std::to_string(highest) + kind +
               " filter offers meets the scheme, nor any far beyond; choose one with --order";
    return "the scheme needs order " + std::to_string(estimate.order) + ", more than the " +
           std::to_string(highest) + kind + " filter offers; choose one with --order";
}

std::optional<std::string> cascadeOrderBeyondLimit(int order, std::string_view orderOption) {
    if (order <= filter::kHighestCascadeOrder) return std::nullopt;
    const std::string highest = std::to_string(filter::kHighestCascadeOrder);
    if (order >= filter::kLargestEstimatedOrder)
        return "no order up to the " + highest + " an active cascade offers meets the scheme, nor any far beyond; "
               "choose one with " + std::string(orderOption);
    return "the scheme needs order " + std::to_string(order) + ", more than the " + highest +
           " an active cascade offers; choose one with " + std::string(orderOption);
}

std::optional<std::string> designFailure(const filter::Design& design) {
    if (const auto* failure = std::get_if<filter::NoSolution>(&design.result)) return noSolutionText(*failure);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result); ladder && !filter::isRealisable(*ladder))
        return "the element values overflow or vanish for these requirements; no ladder can be built";
    return std::nullopt;
}

DesignOutcome designOf(const DesignInputs& inputs) {
    if (auto problem = orderBeyondLimit(inputs)) return {std::nullopt, std::move(*problem)};
    filter::Design design = filter::design(inputs.requirements, inputs.options);
    if (auto problem = designFailure(design)) return {std::nullopt, std::move(*problem)};
    return {std::move(design), {}};
}

}  // namespace varnel::record
