#pragma once
// A look at a listed active filter from its screen alone: the chain of
// Sallen-Key sections is rebuilt from the element values on the result
// screen, its response taken from the filter library's analysis, and
// compared with the Butterworth or Chebyshev response it should have.

#include <map>
#include <utility>
#include <vector>

#include "tests/designer/end_to_end/designer_session.h"

namespace varnel::testing {

// Element values in ohms and farads by letter ('R', 'C') and index, read
// from listing lines such as "R3 =  19.189 kΩ".
using ElementValues = std::map<std::pair<char, int>, double>;
ElementValues readListing(const std::vector<PlacedText>& texts);

struct ChainDesign {
    int order = 2;
    bool highPass = false;
    double amplification = 1;
    ElementValues elements;
};

// |H(j 2π f)|² of the chain divided by its squared pass-band gain A^(2m).
double chainPowerGain(const ChainDesign& design, double frequencyHz);

// The same ratio for the ideal response of that order, with the pass-band
// edge `edgeHz`, where it loses `passBandDb` (negative): the Chebyshev ripple
// or the Butterworth loss at the edge.
double idealPowerGain(bool chebyshev, int order, bool highPass, double passBandDb, double edgeHz,
                      double frequencyHz);

}  // namespace varnel::testing
