#include "varnel/filter/series.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace varnel::filter {

namespace {

// IEC 60063 tables. The older series (E6 .. E24) keep values that differ
// from the rounded 10^(i/N), e.g. E24 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and
// 8.2; E192 keeps 9.20 where the formula gives 9.19.
constexpr std::array<double, 6> kE6{1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr std::array<double, 12> kE12{1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array<double, 24> kE24{1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                      3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr std::array<double, 48> kE48{
    1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69, 1.78, 1.87, 1.96, 2.05,
    2.15, 2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01, 3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42,
    4.64, 4.87, 5.11, 5.36, 5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53};
constexpr std::array<double, 96> kE96{
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};
constexpr std::array<double, 192> kE192{
    1.00, 1.01, 1.02, 1.04, 1.05, 1.06, 1.07, 1.09, 1.10, 1.11, 1.13, 1.14, 1.15, 1.17, 1.18, 1.20,
    1.21, 1.23, 1.24, 1.26, 1.27, 1.29, 1.30, 1.32, 1.33, 1.35, 1.37, 1.38, 1.40, 1.42, 1.43, 1.45,
    1.47, 1.49, 1.50, 1.52, 1.54, 1.56, 1.58, 1.60, 1.62, 1.64, 1.65, 1.67, 1.69, 1.72, 1.74, 1.76,
    1.78, 1.80, 1.82, 1.84, 1.87, 1.89, 1.91, 1.93, 1.96, 1.98, 2.00, 2.03, 2.05, 2.08, 2.10, 2.13,
    2.15, 2.18, 2.21, 2.23, 2.26, 2.29, 2.32, 2.34, 2.37, 2.40, 2.43, 2.46, 2.49, 2.52, 2.55, 2.58,
    2.61, 2.64, 2.67, 2.71, 2.74, 2.77, 2.80, 2.84, 2.87, 2.91, 2.94, 2.98, 3.01, 3.05, 3.09, 3.12,
    3.16, 3.20, 3.24, 3.28, 3.32, 3.36, 3.40, 3.44, 3.48, 3.52, 3.57, 3.61, 3.65, 3.70, 3.74, 3.79,
    3.83, 3.88, 3.92, 3.97, 4.02, 4.07, 4.12, 4.17, 4.22, 4.27, 4.32, 4.37, 4.42, 4.48, 4.53, 4.59,
    4.64, 4.70, 4.75, 4.81, 4.87, 4.93, 4.99, 5.05, 5.11, 5.17, 5.23, 5.30, 5.36, 5.42, 5.49, 5.56,
    5.62, 5.69, 5.76, 5.83, 5.90, 5.97, 6.04, 6.12, 6.19, 6.26, 6.34, 6.42, 6.49, 6.57, 6.65, 6.73,
    6.81, 6.90, 6.98, 7.06, 7.15, 7.23, 7.32, 7.41, 7.50, 7.59, 7.68, 7.77, 7.87, 7.96, 8.06, 8.16,
    8.25, 8.35, 8.45, 8.56, 8.66, 8.76, 8.87, 8.98, 9.09, 9.20, 9.31, 9.42, 9.53, 9.65, 9.76, 9.88};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// mantissa * 10^decade read from its decimal text ("4.70e-9"), so that the
// value is the double nearest to the number as printed and as the quantity
// parser reads it back: arithmetic would leave 3.3e-9 one rounding off.
// The published mantissas have at most three significant digits.
double scaled(double mantissa, int decade) {
    std::array<char, 32> text{};
    char* end = std::to_chars(text.data(), text.data() + text.size(), mantissa, std::chars_format::fixed, 2).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size(), decade).ptr;
    double value = 0;
    std::from_chars(text.data(), end, value);
    return value;
}

}  // namespace

std::span<const double> seriesValues(Series series) {
    switch (series) {
        case Series::E6: return kE6;
        case Series::E12: return kE12;
        case Series::E24: return kE24;
        case Series::E48: return kE48;
        case Series::E96: return kE96;
        case Series::E192: return kE192;
    }
    return {};
}

std::string_view seriesName(Series series) {
    for (const SeriesName& entry : kSeriesNames)
        if (entry.series == series) return entry.name;
    return {};
}

std::optional<Series> parseSeries(std::string_view name) {
    for (const SeriesName& entry : kSeriesNames)
        if (equalIgnoringCase(name, entry.name)) return entry.series;
    return std::nullopt;
}

// Candidates are the decade's values and 10, the first value of the next
// decade; |log(m / c)| decides.
double nearestStandardValue(double value, Series series) {
    if (!std::isfinite(value) || value <= 0) return value;
    int decade = static_cast<int>(std::floor(std::log10(value)));
    double mantissa = value / scaled(1, decade);
    double best = 10;
    for (const double candidate : seriesValues(series))
        if (std::abs(std::log(mantissa / candidate)) < std::abs(std::log(mantissa / best))) best = candidate;
    if (best == 10) {
        best = 1;
        ++decade;
    }
    return scaled(best, decade);
}

// Value k of the whole series counts N per decade: k = N decade + i.
std::vector<double> standardValuesAround(double value, Series series, int perSide) {
    if (!std::isfinite(value) || value <= 0) return {value};
    const std::span<const double> decade = seriesValues(series);
    const int n = static_cast<int>(decade.size());
    const auto valueAt = [&](int k) {
        const int d = k >= 0 ? k / n : -((-k + n - 1) / n);
        return scaled(decade[k - d * n], d);
    };
    int below = n * static_cast<int>(std::floor(std::log10(value)));
    while (valueAt(below + 1) <= value) ++below;
    while (valueAt(below) > value) --below;
    const int above = valueAt(below) == value ? below : below + 1;
    std::vector<double> values;
    for (int k = below - perSide + 1; k <= above + perSide - 1; ++k) values.push_back(valueAt(k));
    const double nearest = nearestStandardValue(value, series);
    if (std::find(values.begin(), values.end(), nearest) == values.end()) {
        values.push_back(nearest);
        std::sort(values.begin(), values.end());
    }
    return values;
}

}  // namespace varnel::filter
