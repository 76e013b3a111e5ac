#include "tests/designer/end_to_end/sallen_key_chain.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

namespace varnel::testing {
namespace {

using Complex = std::complex<double>;
using Matrix = std::vector<std::vector<Complex>>;

double prefixFactor(const std::string& unit) {
    static const std::map<std::string, double> factors{
        {"GΩ", 1e9}, {"MΩ", 1e6}, {"kΩ", 1e3}, {"Ω", 1}, {"mΩ", 1e-3},
        {"mF", 1e-3}, {"µF", 1e-6}, {"nF", 1e-9}, {"pF", 1e-12}, {"F", 1}};
    return factors.at(unit);
}

// Gaussian elimination with partial pivoting on [matrix | rhs].
std::vector<Complex> solve(Matrix matrix, std::vector<Complex> rhs) {
    const std::size_t n = rhs.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::abs(matrix[i][k]) > std::abs(matrix[pivot][k])) pivot = i;
        std::swap(matrix[k], matrix[pivot]);
        std::swap(rhs[k], rhs[pivot]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const Complex factor = matrix[i][k] / matrix[k][k];
            for (std::size_t j = k; j < n; ++j) matrix[i][j] -= factor * matrix[k][j];
            rhs[i] -= factor * rhs[k];
        }
    }
    std::vector<Complex> x(n);
    for (std::size_t i = n; i-- > 0;) {
        Complex sum = rhs[i];
        for (std::size_t j = i + 1; j < n; ++j) sum -= matrix[i][j] * x[j];
        x[i] = sum / matrix[i][i];
    }
    return x;
}

// One op-amp section; `indices` lists its elements in signal order: b, a
// for a second-order section, d, b, a with the RC input stage in front.
// Element i has a series part and a part to ground (for b: to the output).
Complex sectionGain(const ChainDesign& design, const std::vector<int>& indices, Complex s) {
    const auto value = [&](char letter, int i) { return design.elements.at({letter, i}); };
    const auto resistor = [&](int i) { return Complex(1 / value('R', i)); };
    const auto capacitor = [&](int i) { return s * value('C', i); };
    const auto series = [&](int i) { return design.highPass ? capacitor(i) : resistor(i); };
    const auto shunt = [&](int i) { return design.highPass ? resistor(i) : capacitor(i); };
    const double a = design.amplification;
    if (indices.size() == 2) {
        const int b = indices[0], x = indices[1];
        // Nodes: between the series parts (its shunt part goes to the
        // amplifier output A v2), and the amplifier input.
        const Matrix m{{series(b) + shunt(b) + series(x), -series(x) - a * shunt(b)},
                       {-series(x), series(x) + shunt(x)}};
        return a * solve(m, {series(b), 0})[1];
    }
    const int d = indices[0], b = indices[1], x = indices[2];
    const Matrix m{{series(d) + shunt(d) + series(b), -series(b), 0},
                   {-series(b), series(b) + shunt(b) + series(x), -series(x) - a * shunt(b)},
                   {0, -series(x), series(x) + shunt(x)}};
    return a * solve(m, {series(d), 0, 0})[2];
}

// Sections from the input: the highest element indices come first.
std::vector<std::vector<int>> sectionsOf(int order) {
    switch (order) {
        case 2: return {{2, 1}};
        case 3: return {{3, 2, 1}};
        case 4: return {{4, 3}, {2, 1}};
        case 5: return {{5, 4, 3}, {2, 1}};
        case 6: return {{6, 5}, {4, 3}, {2, 1}};
        default: throw std::invalid_argument("no section chain for order " + std::to_string(order));
    }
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
    const Complex s(0, 2 * std::numbers::pi * frequencyHz);
    Complex gain = 1;
    const auto sections = sectionsOf(design.order);
    for (const auto& section : sections) gain *= sectionGain(design, section, s);
    const double passBandGain = std::pow(design.amplification, static_cast<double>(sections.size()));
    return std::norm(gain) / (passBandGain * passBandGain);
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
