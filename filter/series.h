#pragma once
// The preferred values of IEC 60063 (E series): their tables, names and the
// value of a series nearest to a given one.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace varnel::filter {

enum class Series { E6, E12, E24, E48, E96, E192 };

// The values of one decade as published, from 1.0 up to (not including) 10,
// ascending: E6 .. E24 with two significant digits, E48 .. E192 with three.
std::span<const double> seriesValues(Series series);

// The series with their names, in order: the one table of them that the
// record, the command line and the Python module read as well.
struct SeriesName {
    Series series;
    std::string_view name;
};
inline constexpr std::array<SeriesName, 6> kSeriesNames{{{Series::E6, "E6"},
                                                         {Series::E12, "E12"},
                                                         {Series::E24, "E24"},
                                                         {Series::E48, "E48"},
                                                         {Series::E96, "E96"},
                                                         {Series::E192, "E192"}}};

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

}  // namespace varnel::filter
