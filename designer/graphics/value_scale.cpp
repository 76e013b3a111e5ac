/*
 * Brings a positive value into [0.1, 10000) by steps of 1000 and names the step by an SI prefix on
 * the letter's base unit. Steps outside the prefix table fall back to a power of ten.
 */
#include "designer/graphics/value_scale.h"

#include <array>
#include <cmath>
#include <string_view>

namespace varnel {

namespace {

// SI prefixes by step: step k stands for the factor 1000^-k.
constexpr int kLargestPrefixStep = 10;
// Indexed by step + 10: step 0 gives "" at index 10, step 2 gives "µ" and step -1 gives "k".
constexpr std::array<std::string_view, 2 * kLargestPrefixStep + 1> kPrefixes = {
    "Q", "R", "Y", "Z", "E", "P", "T", "G", "M", "k", "",
    "m", "µ", "n", "p", "f", "a", "z", "y", "r", "q"};

std::string_view BaseUnit(char letter) {
    switch (letter) {
        case 'L':
            return "H";
        case 'C':
            return "F";
        default:
            // Any letter other than L or C gets ohm.
            return "Ω";
    }
}

}  // namespace

ScaledValue ScaleValue(Real value) {
    ScaledValue scaled{0, value};
    // !(value > 0) also rejects NaN; without these checks the loops below could never end for 0 or
    // infinity.
    if (!(value > 0) || !std::isfinite(value)) {
        return scaled;
    }
    // For example, 0.05 becomes 50 with step 1, which reads as "m".
    while (scaled.number < 0.1) {
        scaled.number *= 1000;
        ++scaled.step;
    }
    while (scaled.number >= 10000) {
        scaled.number /= 1000;
        --scaled.step;
    }
    return scaled;
}

std::string ValueUnitText(char letter, int step) {
    const std::string_view unit = BaseUnit(letter);
    if (step >= -kLargestPrefixStep && step <= kLargestPrefixStep) {
        std::string text(kPrefixes[step + kLargestPrefixStep]);
        text += unit;
        return text;
    }
    // Step 11 gives exponent -33 and "E-33"; step -11 gives "E+33", with the plus sign added by
    // hand.
    const int exponent = -3 * step;
    return (exponent > 0 ? "E+" : "E") + std::to_string(exponent) + " " + std::string(unit);
}

}  // namespace varnel
