#include "tests/designer/end_to_end/sallen_key_chain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "varnel/filter/analysis/response.h"

namespace varnel::testing {
namespace {

double prefixFactor(const std::string& unit) {
    static const std::map<std::string, double> factors{
        {"GΩ", 1e9}, {"MΩ", 1e6}, {"kΩ", 1e3}, {"Ω", 1}, {"mΩ", 1e-3},
        {"mF", 1e-3}, {"µF", 1e-6}, {"nF", 1e-9}, {"pF", 1e-12}, {"F", 1}};
    return factors.at(unit);
}

// The listed values as the filter library's chain: position i holds Ri and
// Ci, counted from the output; sections of two positions, an odd order's
// last of three (its RC input step in front).
filter::SallenKeyChain chainOf(const ChainDesign& design) {
    if (design.order < filter::kLowestActiveOrder || design.order > filter::kHighestActiveOrder)
        throw std::invalid_argument("no section chain for order " + std::to_string(design.order));
    filter::SallenKeyChain chain;
    chain.response = design.highPass ? filter::Response::HighPass : filter::Response::LowPass;
    chain.gain = design.amplification;
    for (int i = 1; i <= design.order; ++i) {
        chain.positions.push_back({i, std::min((i + 1) / 2, filter::sectionCountOf(design.order)),
                                   {filter::PartKind::Resistor, design.elements.at({'R', i})},
                                   {filter::PartKind::Capacitor, design.elements.at({'C', i})}});
    }
    for (int first = 1; first < design.order; first += 2) {
        const int order = design.order - first == 2 ? 3 : 2;
        chain.sections.push_back({first / 2 + 1, order, first, 0});
        if (order == 3) break;
    }
    return chain;
}

double chebyshevPolynomial(int order, double w) {
    if (std::abs(w) <= 1) return std::cos(order * std::acos(w));
    return std::cosh(order * std::acosh(w));
}

}  // namespace

ElementValues readListing(const std::vector<PlacedText>& texts) {
    ElementValues values;
    for (const auto& placed : texts) {
        const char letter = placed.text.empty() ? ' ' : placed.text[0];
        if (letter != 'R' && letter != 'C') continue;
        // "R3 =  19.189 kΩ": letter, index, '=', number, unit.
        std::istringstream label(placed.text.substr(1));
        int index = 0;
        char equals = 0;
        double number = 0;
        std::string unit;
        if (label >> index >> equals >> number >> unit && equals == '=')
            values[{letter, index}] = number * prefixFactor(unit);
    }
    return values;
}

double chainPowerGain(const ChainDesign& design, double frequencyHz) {
    return std::norm(filter::transfer(chainOf(design), frequencyHz));
}

double idealPowerGain(bool chebyshev, int order, bool highPass, double passBandDb, double edgeHz,
                      double frequencyHz) {
    const double w = highPass ? edgeHz / frequencyHz : frequencyHz / edgeHz;
    const double rippleSquared = std::pow(10, -passBandDb / 10) - 1;
    // Butterworth: |H|^2 = 1 / (1 + eps^2 w^2n) loses the entered attenuation at the edge.
    if (!chebyshev) return 1 / (1 + rippleSquared * std::pow(w, 2 * order));
    // The chain's pass-band gain is its gain at DC (or at infinity), where
    // an even-order Chebyshev response lies at the bottom of its ripple.
    const double atZero = chebyshevPolynomial(order, 0);
    return (1 + rippleSquared * atZero * atZero) / (1 + rippleSquared * std::pow(chebyshevPolynomial(order, w), 2));
}

}  // namespace varnel::testing
