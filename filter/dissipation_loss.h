#pragma once
// The loss that resonators of finite unloaded Q add to a lossless band-pass
// design, predicted from the lossless element values alone. Near the centre
// of a narrow band, resonators of unloaded quality Qu (1 / Qu = 1 / QL +
// 1 / QC) act as uniform dissipation: every pole moves left by
// d = w0 / (2 Qu), so that the lossy response is the lossless one at
// s = d + j w. To first order in d this is the loss
//   dA(w) = 4.343 w tau(w) / Qu  dB,
// tau the lossless group delay, which at the centre of an all-pole band-pass
// is Cohn's 4.343 sum g / (Qu FBW) (Cohn, "Dissipation loss in multiple-
// coupled-resonator filters", Proc. IRE 1959). The first order overstates
// losses of several dB; the shifted response does not. The pass band rounds
// because the loss is larger at the edges than at the centre.
#include <optional>

#include "varnel/filter/design.h"

namespace varnel::filter {

struct DissipationPrediction {
    double unloadedQ = 0;
    double centreHz = 0;
    double centreLossDb = 0;       // the insertion loss at the centre (shifted response)
    double firstOrderCentreLossDb = 0;  // Cohn's first-order figure there
    double worstEdgeLossDb = 0;    // the larger at the two pass edges
    double roundingDb = 0;         // worstEdgeLossDb - centreLossDb
    double allowedRoundingDb = 0;  // the scheme's pass-band loss
    bool feasible = true;          // rounding within what the scheme allows
    double neededQ = 0;            // the least Qu whose rounding the scheme allows
};

// Band-pass ladders only (empty otherwise, or without a quality factor).
std::optional<DissipationPrediction> predictDissipation(const Design& design, std::optional<double> inductorQ,
                                                        std::optional<double> capacitorQ);

}  // namespace varnel::filter
