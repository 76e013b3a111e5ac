#include "varnel/filter/analysis/conditioning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/part_values.h"
#include "varnel/filter/analysis/scheme_check.h"

namespace varnel::filter {
namespace {

// The larger change of the two extremes the check judges. Where the exact
// values' check cannot be computed, the design is refused for that; where
// only the written values' cannot, they do not give the function at all.
double deviationDb(const SchemeCheck& exact, const SchemeCheck& written) {
    if (!isComputed(exact)) return 0;
    if (!isComputed(written)) return HUGE_VAL;
    return std::max(std::abs(written.worstPassAttenuationDb - exact.worstPassAttenuationDb),
                    std::abs(written.leastStopAttenuationDb - exact.leastStopAttenuationDb));
}

std::vector<double> writtenValues(std::vector<double> values) {
    for (double& value : values) value = writtenValue(value);
    return values;
}

}  // namespace

double writtenValue(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", kWrittenDigits - 1, value);
    return std::strtod(text, nullptr);
}

Conditioning conditioningOf(const Ladder& ladder, const Requirements& requirements) {
    Ladder written = ladder;
    setPartValues(written, writtenValues(partValues(ladder)));
    written.loadOhm = writtenValue(ladder.loadOhm);
    Conditioning conditioning;
    conditioning.writtenDeviationDb =
        deviationDb(checkScheme(ladder, requirements), checkScheme(written, requirements));
    return conditioning;
}

Conditioning conditioningOf(const ActiveCascade& cascade) {
    ActiveCascade written = cascade;
    setPartValues(written, writtenValues(partValues(cascade)));
    Conditioning conditioning;
    conditioning.writtenDeviationDb = deviationDb(checkScheme(cascade, cascade.requirements),
                                                  checkScheme(written, cascade.requirements));
    for (std::size_t k = 0; k < cascade.sections.size(); ++k)
        if (cascade.sections[k].target.q > conditioning.largestQ) {
            conditioning.largestQ = cascade.sections[k].target.q;
            conditioning.largestQSection = static_cast<int>(k) + 1;
        }
    return conditioning;
}

}  // namespace varnel::filter
