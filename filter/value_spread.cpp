// The spread of a ladder's inductances and capacitances.

#include "varnel/filter/value_spread.h"

#include <algorithm>

namespace varnel::filter {

namespace {

void widen(double value, double& largest, double& smallest) {
    if (!(value > 0)) return;
    largest = std::max(largest, value);
    smallest = smallest > 0 ? std::min(smallest, value) : value;
}

}  // namespace

ValueSpread valueSpread(const Ladder& ladder) {
    ValueSpread spread;
    for (const LadderElement& element : ladder.elements) {
        if (element.kind != LadderElementKind::Capacitor)
            widen(element.inductanceHenry, spread.largestHenry, spread.smallestHenry);
        if (element.kind != LadderElementKind::Inductor)
            widen(element.capacitanceFarad, spread.largestFarad, spread.smallestFarad);
    }
    return spread;
}

}  // namespace varnel::filter
