#pragma once
// How far each section's output swings: the largest |H| over frequency from
// the cascade's input to each section's output. The gain distribution sets
// every section's to the filter's (dynamic-range scaling: no section clips
// before the output does, none works far below it), and the report gives
// them.
#include <complex>
#include <functional>
#include <span>
#include <vector>

#include "varnel/filter/active/active_cascade.h"

namespace varnel::filter {

// H of a section's target at s (the numerators of SectionShape).
std::complex<double> targetTransferAt(const SectionTarget& target, std::complex<double> s);

// Frequencies on which outputs are watched for their peaks: 4000 points
// logarithmically from 1e-4 times the lowest w0 to 1e4 times the highest,
// and every w0.
std::vector<double> peakGridRadPerS(const std::vector<SectionTarget>& targets);

// The largest |h(w)| over w: the largest sample of `grid` (ascending but for
// the w0 appended at its end), refined by golden-section search on log w
// between the samples either side of it.
double largestMagnitude(const std::function<double(double radPerS)>& h, std::vector<double> grid);

// The largest |H| from the input to the output of the last of `targets`.
double largestOutput(std::span<const SectionTarget> targets, const std::vector<double>& grid);

// The largest output of each section of the designed cascade (its part
// values, with its op-amps: ideal, or of the cascade's GBW), in dB from the
// filter's largest output.
std::vector<double> sectionPeaksDb(const ActiveCascade& cascade);

}  // namespace varnel::filter
