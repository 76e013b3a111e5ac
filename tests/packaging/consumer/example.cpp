// The README's example of the filter library, built outside the source tree
// against an installed VARNEL.
#include <cstdio>

#include "filter/design.h"
using namespace varnel::filter;

int main() {
    Requirements scheme;                    // passive Chebyshev low-pass unless told otherwise
    scheme.passAttenuationDb = -1;          // at most 1 dB loss up to 1 kHz
    scheme.stopAttenuationDb = -40;         // at least 40 dB from 2 kHz on
    scheme.edgeHz = {1e3, 2e3};
    DesignOptions options;
    options.passive = {50, LadderForm::T};  // 50 ohm source, T ladder
    const Design result = design(scheme, options);
    for (const LadderElement& e : std::get<Ladder>(result.result).elements)
        std::printf("%d: %g H %g F\n", e.index, e.inductanceHenry, e.capacitanceFarad);
}
