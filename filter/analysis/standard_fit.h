#pragma once
// Standard values chosen to pass: among the combinations of standard values
// around the exact ones, the set with the best margin against the scheme.
// The margin of a set is the smaller of its pass-band and stop-band margins
// (scheme_check.h), the terminations staying as designed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/standard_values.h"

namespace varnel::filter {

enum class FitSearch {
    Exhaustive,         // every combination of the candidates
    CoordinateDescent,  // from nearest rounding and from random starts
};

struct FitOptions {
    // The series of each kind of part; a kind without one keeps its exact
    // values.
    SeriesByKind series{Series::E24, Series::E24, Series::E24};
    CheckOptions check;
    // Candidates of a part: this many standard values at or below its exact
    // value and as many at or above.
    int valuesPerSide = 2;
    // The search is exhaustive up to this many combinations.
    std::size_t exhaustiveLimit = 20000;
    // Coordinate descent: starts besides nearest rounding, drawn from the
    // seed; the same seed gives the same set.
    int restarts = 31;
    std::uint64_t seed = 1;
    int threads = 0;  // 0: every processor this process may run on
};

template <class Design>
struct StandardFit {
    Design fitted;
    SchemeCheck check;
    double marginDb = 0;        // of the fitted set
    double nearestMarginDb = 0; // of nearest rounding, never above marginDb
    FitSearch search = FitSearch::Exhaustive;
    std::size_t combinations = 0;  // of the candidates, saturating at SIZE_MAX
    std::size_t checked = 0;       // scheme checks the search made
};

double marginOf(const SchemeCheck& check);

StandardFit<Ladder> fitToSeries(const Ladder& ladder, const Requirements& requirements, const FitOptions& options);
StandardFit<SallenKeyChain> fitToSeries(const SallenKeyChain& chain, const Requirements& requirements,
                                        const FitOptions& options);
// Every resistor and capacitor of the sections, the op-amps as designed.
StandardFit<ActiveCascade> fitToSeries(const ActiveCascade& cascade, const Requirements& requirements,
                                       const FitOptions& options);

}  // namespace varnel::filter
