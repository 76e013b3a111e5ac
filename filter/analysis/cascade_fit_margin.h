#pragma once
// The margin of a cascade against its scheme on the check's sample grid,
// for the search of standard values: a cascade's loss is the sum of its
// sections' losses in dB, so a section's losses at every sample are
// computed once for each set of its values and reused by every set of the
// whole cascade that holds them. A change of one part then costs one
// section's response, not the cascade's, and no extremum is narrowed down:
// the samples resolve every ripple (scheme_grid.h) and the fit checks its
// finalists with the full scheme check.
#include <cstddef>
#include <map>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/scheme_grid.h"

namespace varnel::filter {

class CascadeSampleMargin {
public:
    // `candidates` holds the candidate values of every part in the order of
    // partValues(cascade).
    CascadeSampleMargin(const ActiveCascade& cascade, const std::vector<std::vector<double>>& candidates,
                        const SchemeGrid& grid);

    // min(pass margin, stop margin) in dB of the cascade with candidate
    // choice[p] of every part p. Not thread-safe: one per worker.
    double margin(const std::vector<std::size_t>& choice);

private:
    const std::vector<double>& sectionLoss(std::size_t section, const std::vector<std::size_t>& choice);

    const ActiveCascade& cascade_;
    const std::vector<std::vector<double>>& candidates_;
    std::vector<std::size_t> firstPart_;  // of every section, and the part count at the end
    std::vector<double> hz_;
    std::vector<bool> pass_;              // whether sample i lies in a pass band
    double passLimitDb_ = 0;
    double stopLimitDb_ = 0;
    std::vector<std::map<std::vector<std::size_t>, std::vector<double>>> known_;
    std::vector<double> total_;
};

}  // namespace varnel::filter
