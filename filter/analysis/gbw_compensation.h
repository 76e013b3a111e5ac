#pragma once
// Pre-distortion of an op-amp section for op-amps of finite gain-bandwidth
// product: the section is designed for a pole frequency and Q such that,
// with the single-pole op-amp A(s) = A0 / (1 + s A0 / (2 pi GBW)) of the
// analysis and the netlist, its dominant poles are the target's. This is the
// method of the application notes (TI SLOA049 and SBOA... "GBW
// pre-distortion"; Budak, Passive and Active Network Analysis and
// Synthesis): design, find the realised w0 and Q, scale the design values
// by target / realised, and repeat until they agree. Here the realised poles
// are found exactly, by Newton's method on 1 / H(s) of the section's nodal
// equations, rather than by the first-order estimates of the notes.
#include <complex>
#include <optional>

#include "varnel/filter/active/active_sections.h"

namespace varnel::filter {

// The section's w0 and Q with the single-pole op-amps: its two poles nearest
// the target's (for a first-order section its one pole, q 0). Empty where
// no pole is found near them.
struct RealisedPoles {
    double poleRadPerS = 0;
    double q = 0;
};

std::optional<RealisedPoles> realisedWithOpAmps(const ActiveSection& section, double gbwHz);

// The section built for `target` so that it realises the target's w0 and Q
// to 1e-9 with op-amps of `gbwHz`; empty when no design does (the op-amp is
// too slow for the section: the iteration diverges, or a part would have to
// be negative). section.target stays `target`.
std::optional<ActiveSection> compensatedSection(const SectionTarget& target, SectionTopology topology,
                                                double capacitorFarad, Series series, double gbwHz);

// The least GBW, to 1 %, at which the pre-distorted section's magnitude
// stays within 1 % of its target's from f0 / 10 to 10 f0 (the gain taken as
// its ideal-op-amp design gives it): what the section asks of its op-amp
// when it is pre-distorted. The poles alone can be placed with far slower
// op-amps, whose own poles then spoil the response.
double leastCompensableGainBandwidthHz(const SectionTarget& target, SectionTopology topology, double capacitorFarad,
                                       Series series);

}  // namespace varnel::filter
