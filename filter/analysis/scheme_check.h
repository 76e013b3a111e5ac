#pragma once
// Whether a designed filter meets a tolerance scheme: the largest loss over
// the pass bands and the smallest over the stop bands, against the limits of
// the scheme. Every band is sampled densely enough to resolve each ripple of
// a response of the filter's order, and besides at the network's own
// transmission zeros and wherever its phase shows a natural frequency near
// the axis (band_samples.h); every local extremum found is then narrowed
// down to its exact frequency (see scheme_grid.h), so that no dip or peak
// of the network judged, whatever its values, goes unseen.
#include <optional>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

enum class Band { Pass, Stop };

struct BandRange {
    Band band = Band::Pass;
    double fromHz = 0;
    double toHz = 0;
};

// A band open towards 0 or infinity is checked over two decades beyond its
// edge: all-pole responses change monotonically there.
constexpr double kOpenBandRatio = 100;

// The bands of the scheme in ascending frequency, from the edges as entered.
std::vector<BandRange> schemeBands(const Requirements& requirements);

struct CheckOptions {
    // Limits to check against, entered like the requirements (-0.5 dB,
    // -40 dB; the sign is ignored); by default the requirements' own.
    std::optional<double> checkPassDb;
    std::optional<double> checkStopDb;
    // A limit missed by no more than this still counts as met: a design
    // exactly at its limit meets it to the last digits only.
    double slackDb = 1e-6;
};

// Losses in dB, positive (see response.h), with one difference for active
// chains: their loss is taken relative to their largest gain in the pass
// bands, not to A^m, so that a pass band that rises above A^m (an even-order
// Chebyshev chain) shows its real ripple. Margins positive when met.
struct SchemeCheck {
    double passLimitDb = 0;               // the largest loss allowed in the pass bands
    double stopLimitDb = 0;               // the smallest loss required in the stop bands
    double worstPassAttenuationDb = 0;    // largest loss found in the pass bands
    double worstPassHz = 0;
    double leastStopAttenuationDb = 0;    // smallest loss found in the stop bands
    double leastStopHz = 0;
    double passMarginDb = 0;              // passLimitDb - worstPassAttenuationDb
    double stopMarginDb = 0;              // leastStopAttenuationDb - stopLimitDb
    // The loss of the reference the losses above are taken from, in the
    // terms of response.h: 0 for a ladder; for a chain the loss of its
    // largest pass-band gain relative to A^m (negative when above A^m).
    double referenceLossDb = 0;
    double referenceHz = 0;               // where a chain has that gain
    bool passes = false;
};

// Whether every loss and margin of the check is a finite number. Element
// values that span beyond double precision (a source of 1e-200 ohm, a Q of
// 1e-200) make the response overflow: such a check passes nothing, and the
// front ends refuse the design rather than show it.
bool isComputed(const SchemeCheck& check);

SchemeCheck checkScheme(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options = {});
SchemeCheck checkScheme(const SallenKeyChain& chain, const Requirements& requirements,
                        const CheckOptions& options = {});

}  // namespace varnel::filter
