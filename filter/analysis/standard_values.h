#pragma once
// The rounding of a design's parts to the preferred values of IEC 60063.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "varnel/filter/design.h"
#include "varnel/filter/series.h"

namespace varnel::filter {

// Every L and C of the ladder to the series; the terminations stay as they
// are (they belong to the system the filter works in).
Ladder roundToSeries(Ladder ladder, Series series);

// Every R and C of the chain to the series; each section's common value
// follows its parts. The normalised Newton values keep the exact design.
SallenKeyChain roundToSeries(SallenKeyChain chain, Series series);

// The series of each kind of part, as "--series R=E96,C=E12" chooses them:
// a kind without one keeps its exact values.
struct SeriesByKind {
    std::optional<Series> inductor;
    std::optional<Series> capacitor;
    std::optional<Series> resistor;
};

// "E24" for every kind, or a list of L=, C= and R= series such as
// "R=E96,C=E12", in either case; empty for anything else.
std::optional<SeriesByKind> parseSeriesByKind(std::string_view text);
// "E24" where every kind has the same series, otherwise "L=E12,C=E12,R=E96"
// with the kinds that have one.
std::string seriesByKindName(const SeriesByKind& series);

Ladder roundToSeries(Ladder ladder, const SeriesByKind& series);
SallenKeyChain roundToSeries(SallenKeyChain chain, const SeriesByKind& series);

}  // namespace varnel::filter
