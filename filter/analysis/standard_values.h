#pragma once
// The preferred values of IEC 60063 (E series) and the rounding of a
// design's parts to them.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

enum class Series { E6, E12, E24, E48, E96, E192 };

// The values of one decade as published, from 1.0 up to (not including) 10,
// ascending: E6 .. E24 with two significant digits, E48 .. E192 with three.
std::span<const double> seriesValues(Series series);

// "E6" .. "E192"; the name parsed in either case.
std::string_view seriesName(Series series);
std::optional<Series> parseSeries(std::string_view name);

// The value of the series (in any decade) nearest to `value` on a
// logarithmic scale, that is with the smallest ratio either way. A value
// that is not finite and positive has no such neighbour and is returned as
// it is.
double nearestStandardValue(double value, Series series);

// The values of the series around `value`, ascending: `perSide` of them at
// or below it and `perSide` at or above (one value counted once when `value`
// is standard), with the nearest value always among them.
std::vector<double> standardValuesAround(double value, Series series, int perSide);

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
