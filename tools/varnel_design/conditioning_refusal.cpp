#include "tools/varnel_design/conditioning_refusal.h"

#include <cstdio>
#include <functional>
#include <stdexcept>

#include "varnel/filter/analysis/conditioning.h"

namespace varnel::tools {
namespace {

std::string number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string why(const filter::Conditioning& conditioning) {
    if (!conditioning.qHeld())
        return "section " + std::to_string(conditioning.largestQSection) + " needs Q = " +
               number("%.3g", conditioning.largestQ) + ", beyond the " + number("%.0f", filter::kHighestHeldQ) +
               " that parts of 0.05 % can hold";
    return "its values as written (" + std::to_string(filter::kWrittenDigits) + " digits) move the response by " +
           number("%.3g", conditioning.writtenDeviationDb) + " dB, more than " +
           number("%.2g", filter::kWrittenValuesToleranceDb) + " dB";
}

// The highest order below `order` whose design is well-conditioned (0 if
// none), each lower order designed as the asked one was.
int highestWellConditioned(int order, const std::function<bool(int)>& wellConditioned) {
    for (int lower = order - 1; lower >= 1; --lower) {
        try {
            if (wellConditioned(lower)) return lower;
        } catch (const std::exception&) {
            // An order the family cannot design is no answer.
        }
    }
    return 0;
}

std::string refusal(int order, const filter::Conditioning& conditioning, int estimated, int highest) {
    std::string line = "order " + std::to_string(order) + " is ill-conditioned: " + why(conditioning) + "; ";
    if (highest == 0) return line + "no lower order is well-conditioned either: widen the transition band";
    if (highest < estimated)
        return line + "order " + std::to_string(highest) + " is the highest well-conditioned one, short of the " +
               std::to_string(estimated) + " the scheme needs: widen the transition band or ease the losses";
    return line + "use --order " + std::to_string(highest) + " or lower (the scheme needs " +
           std::to_string(estimated) + ")";
}

}  // namespace

std::string conditioningRefusal(const record::DesignInputs& inputs, const filter::Design& design,
                                const filter::Ladder& ladder) {
    const filter::Conditioning conditioning = filter::conditioningOf(ladder, design.requirements);
    if (conditioning.wellConditioned()) return {};
    const int highest = highestWellConditioned(design.order, [&](int lower) {
        filter::DesignOptions options = inputs.options;
        options.order = lower;
        const filter::Design other = filter::design(inputs.requirements, options);
        const auto* built = std::get_if<filter::Ladder>(&other.result);
        return built && filter::isRealisable(*built) &&
               filter::conditioningOf(*built, other.requirements).wellConditioned();
    });
    return refusal(design.order, conditioning, design.estimate.order, highest);
}

std::string conditioningRefusal(const filter::ActiveCascade& cascade, const filter::OrderEstimate& estimate,
                                int order, const filter::CascadeOptions& options) {
    const filter::Conditioning conditioning = filter::conditioningOf(cascade);
    if (conditioning.wellConditioned()) return {};
    const int highest = highestWellConditioned(order, [&](int lower) {
        return filter::conditioningOf(filter::designCascade(cascade.requirements, estimate, lower, options))
            .wellConditioned();
    });
    return refusal(order, conditioning, estimate.order, highest);
}

}  // namespace varnel::tools
