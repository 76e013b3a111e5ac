// A passive 1 dB Chebyshev low-pass, 40 dB down from 2 kHz, as a T ladder
// from a 50 ohm source: the design designer makes for the same entries.
#include <cstdio>
#include <variant>

#include <varnel/filter/design.h>

int main() {
    using namespace varnel::filter;
    Requirements scheme;                    // passive Chebyshev low-pass unless told otherwise
    scheme.passAttenuationDb = -1;          // at most 1 dB loss up to 1 kHz
    scheme.stopAttenuationDb = -40;         // at least 40 dB from 2 kHz on
    scheme.edgeHz = {1e3, 2e3};
    DesignOptions options;
    options.passive = {50, LadderForm::T};  // 50 ohm source, T ladder
    const Design result = design(scheme, options);
    const auto* ladder = std::get_if<Ladder>(&result.result);
    if (!ladder) return 1;
    std::printf("order %d, Rout %g ohm\n", result.order, ladder->loadOhm);
    for (const LadderElement& e : ladder->elements)
        std::printf("%d: %g H %g F\n", e.index, e.inductanceHenry, e.capacitanceFarad);
    return 0;
}
