#pragma once
// Engineering prefixes of the element listings: a value in henry, farad or ohm
// is stepped by factors of 1000 until the shown number lies in [0.1, 10000).

#include <string>

#include "designer/flow/design_state.h"

namespace varnel {

struct ScaledValue {
    int step = 0;     // factors of 1000 the value was multiplied by (negative: divided)
    Real number = 0;  // the value times 1000^step
};

// A value of 0, a negative value or one that is not finite is returned
// unscaled with step 0.
ScaledValue ScaleValue(Real value);

// Unit text for letter 'L', 'C' or 'R' at a step of ScaleValue, UTF-8
// ("mH", "µF", "kΩ"). Steps from -10 to 10 take the SI prefixes quetta to
// quecto; steps beyond them show the power of ten instead, e.g. "E-33 F".
std::string ValueUnitText(char letter, int step);

}  // namespace varnel
