#pragma once
// Which circuit each section of a cascade is built as, and the capacitor it
// is built around: the simplest circuit that realises the section's target
// with resistors within 1 kOhm .. 1 MOhm, or the circuit the user asked for
// wherever that one can realise the target. Pure computation.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "varnel/filter/active/active_sections.h"

namespace varnel::filter {

// The circuit a choice asks for; Auto asks for none.
std::optional<SectionTopology> askedTopology(TopologyChoice choice);

// Why `topology` cannot realise `target` (its shape, Q and gain K), in
// words ("a notch has no multiple-feedback form"); empty where it can. A
// gain above the circuit's largest by less than a part in a thousand is the
// rounding of the gain distribution and counts as realisable.
std::string whyNotRealisable(SectionTopology topology, const SectionTarget& target);

// The circuits the automatic choice considers for a target, simplest first:
// the RC with a follower for a first-order section; then the unity-gain
// Sallen-Key (one op-amp, four parts) for a low- or high-pass of Q <= 2 and
// gain <= 1; the multiple-feedback circuit (one op-amp, five parts) for a
// low-, high- or band-pass of Q <= 10 whose gain it can give; the
// Tow-Thomas biquad (three op-amps) always. Beyond those Q the one-op-amp
// circuits' sensitivity to their parts and op-amp grows as Q^2 (capacitor
// ratio 4 Q^2, resistor spread 2 Q^2), where the biquad's Q is set by one
// resistor.
std::vector<SectionTopology> automaticCandidates(const SectionTarget& target);

// Whether every resistor of the section lies within kLowestResistorOhm ..
// kHighestResistorOhm (active_cascade.h).
bool resistorsInRange(const ActiveSection& section);

// The capacitor of `series` the section is built around so that its
// resistors fall within range: of those that do (1 pF .. 1 mF), the nearest
// (on a log scale) to `startFarad`; empty where none does.
std::optional<double> capacitorInRange(const SectionTarget& target, SectionTopology topology, double startFarad,
                                       Series series);

// A section the asked circuit cannot realise: which circuit it is built as
// instead, and why.
struct TopologySubstitution {
    int section = 0;  // 1-based
    SectionTopology asked = SectionTopology::TowThomas;
    SectionTopology built = SectionTopology::TowThomas;
    std::string reason;
};

struct SectionChoice {
    SectionTopology topology = SectionTopology::TowThomas;
    double capacitorFarad = 0;
    std::optional<TopologySubstitution> substitution;  // section left 0 for the caller to number
};

// The circuit and capacitor for one target, whose gain is the one the
// section must give. `fixedFarad` (the user's --value) is taken as it is;
// otherwise the capacitor is chosen by capacitorInRange, and where no
// capacitor brings a circuit's resistors into range the automatic choice
// takes its next candidate; where none does, the first candidate with the
// capacitor nearest 1 / (w0 10 kOhm) (the range warning then stays). An
// asked circuit that can realise the target is kept even where its
// resistors stay out of range. A first-order section is always a buffered
// RC, without a substitution.
// `accepts` can refuse a candidate circuit for another reason (an op-amp
// too slow to pre-distort it).
SectionChoice chooseSection(const SectionTarget& target, TopologyChoice choice, Series series,
                            std::optional<double> fixedFarad,
                            const std::function<bool(const SectionTarget&, SectionTopology, double)>& accepts);

}  // namespace varnel::filter
