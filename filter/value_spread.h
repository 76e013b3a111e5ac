#pragma once
// How far apart a ladder's values lie: the largest inductance over the
// smallest, and the same of the capacitances. A narrow band-pass ladder's
// spread (thousands to one) says it cannot be built as it stands.
#include "varnel/filter/design.h"

namespace varnel::filter {

struct ValueSpread {
    double largestHenry = 0, smallestHenry = 0;  // 0 where the ladder has no inductor
    double largestFarad = 0, smallestFarad = 0;  // 0 where it has no capacitor
    double inductanceRatio() const { return smallestHenry > 0 ? largestHenry / smallestHenry : 0; }
    double capacitanceRatio() const { return smallestFarad > 0 ? largestFarad / smallestFarad : 0; }
};

// Over every piece of every arm, resonators' inductors and capacitors included.
ValueSpread valueSpread(const Ladder& ladder);

}  // namespace varnel::filter
