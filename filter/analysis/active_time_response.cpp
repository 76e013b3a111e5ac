#include "varnel/filter/analysis/active_time_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

#include "varnel/filter/active/active_sections.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/network.h"
#include "varnel/filter/approximation/polynomial.h"

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;

// H(s) = numerator(s / scale) / denominator(s / scale), ascending real
// coefficients in the scaled s, so that they stay near 1.
struct SectionFunction {
    std::vector<double> numerator;
    std::vector<double> denominator;
    double scaleRadPerS = 1;
};

template <class Value>
Value valueOf(const std::vector<double>& p, Value x) {
    Value value = 0;
    for (std::size_t k = p.size(); k-- > 0;) value = value * x + p[k];
    return value;
}

Complex slopeOf(const std::vector<double>& p, Complex x) {
    Complex value = 0;
    for (std::size_t k = p.size(); k-- > 1;) value = value * x + p[k] * static_cast<double>(k);
    return value;
}

void trim(std::vector<double>& p) {
    double largest = 0;
    for (double c : p) largest = std::max(largest, std::abs(c));
    while (p.size() > 1 && std::abs(p.back()) <= largest * 1e-13) p.pop_back();
}

// The coefficients of a real polynomial of degree below `points` from its
// values at scale * exp(2 pi j k / points): the discrete Fourier transform.
std::vector<double> interpolated(const std::function<Complex(Complex)>& polynomialAt, int points) {
    std::vector<Complex> values(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) values[static_cast<std::size_t>(k)] =
        polynomialAt(std::polar(1.0, 2 * std::numbers::pi * k / points));
    std::vector<double> coefficients(static_cast<std::size_t>(points));
    for (int j = 0; j < points; ++j) {
        Complex sum = 0;
        for (int k = 0; k < points; ++k)
            sum += values[static_cast<std::size_t>(k)] * std::polar(1.0, -2 * std::numbers::pi * j * k / points);
        coefficients[static_cast<std::size_t>(j)] = sum.real() / points;
    }
    return coefficients;
}

// The poles of a section: a quadratic's by the formula (the root of larger
// magnitude first, the other from the product, so that neither cancels),
// higher degrees by the polynomial root finder.
std::vector<Complex> rootsOf(const std::vector<double>& p) {
    if (p.size() == 2) return {Complex(-p[0] / p[1])};
    if (p.size() == 3) {
        const Complex root = std::sqrt(Complex(p[1] * p[1] - 4 * p[2] * p[0]));
        const Complex q = -0.5 * (p[1] + (p[1] >= 0 ? root : -root));
        return {q / p[2], p[0] / q};
    }
    WidePolynomial wide;
    for (double c : p) wide.emplace_back(c);
    std::vector<Complex> roots;
    for (const auto& r : polynomialRoots(wide)) roots.emplace_back(r);
    return roots;
}

Complex sectionAt(const SectionFunction& f, Complex s) {
    const Complex x = s / f.scaleRadPerS;
    return valueOf(f.numerator, x) / valueOf(f.denominator, x);
}

PartialFractions fractionsOf(const std::vector<SectionFunction>& sections) {
    PartialFractions fractions;
    fractions.dcGain = 1;
    fractions.direct = 1;
    for (const auto& f : sections) {
        fractions.dcGain *= f.numerator.front() / f.denominator.front();
        fractions.direct *= f.numerator.size() == f.denominator.size() ? f.numerator.back() / f.denominator.back() : 0;
    }
    for (std::size_t j = 0; j < sections.size(); ++j) {
        const SectionFunction& f = sections[j];
        if (f.denominator.size() < 2) continue;
        for (const Complex x : rootsOf(f.denominator)) {
            const Complex pole = x * f.scaleRadPerS;
            Complex residue = f.scaleRadPerS * valueOf(f.numerator, x) / slopeOf(f.denominator, x);
            for (std::size_t k = 0; k < sections.size(); ++k)
                if (k != j) residue *= sectionAt(sections[k], pole);
            fractions.poles.push_back(pole);
            fractions.residues.push_back(residue);
        }
    }
    return fractions;
}

// The scale of a biquad: the frequency of its poles.
double scaleOf(const SectionCoefficients& h) {
    const auto& d = h.denominator;
    if (d[2] != 0) return std::sqrt(std::abs(d[0] / d[2]));
    return d[1] != 0 ? std::abs(d[0] / d[1]) : 1;
}

SectionFunction idealSection(const SectionCoefficients& h) {
    const double w = scaleOf(h);
    SectionFunction f{{}, {}, w};
    for (int k = 0; k < 3; ++k) {
        f.numerator.push_back(h.numerator[static_cast<std::size_t>(k)] * std::pow(w, k));
        f.denominator.push_back(h.denominator[static_cast<std::size_t>(k)] * std::pow(w, k));
    }
    trim(f.numerator);
    trim(f.denominator);
    return f;
}

// The determinants of the section's nodal equations are polynomials of a
// degree at most the number of unknowns; twice as many points leave room.
SectionFunction finiteGbwSection(const ActiveSection& section, double gbwHz) {
    const double w = scaleOf(coefficientsOf(section));
    const int points = 2 * (section.nodeCount - 2 + static_cast<int>(section.amplifiers.size()) + 1);
    SectionFunction f{
        interpolated([&](Complex x) { return sectionDeterminants(section, x * w, gbwHz).numerator; }, points),
        interpolated([&](Complex x) { return sectionDeterminants(section, x * w, gbwHz).determinant; }, points), w};
    trim(f.numerator);
    trim(f.denominator);
    return f;
}

}  // namespace

PartialFractions partialFractions(const ActiveCascade& cascade, double gbwHz) {
    std::vector<SectionFunction> sections;
    for (const ActiveSection& section : cascade.sections)
        sections.push_back(gbwHz > 0 ? finiteGbwSection(section, gbwHz) : idealSection(coefficientsOf(section)));
    return fractionsOf(sections);
}

// Each section's input voltage for 1 V at its amplifier's input, walked back
// through its RC steps as the response does (network_evaluation.h), is a
// polynomial in s (low-pass) or in 1 / s (high-pass, times s^steps here);
// the section's gain is its amplifier's over it.
PartialFractions partialFractions(const SallenKeyChain& chain) {
    const ChainNetwork network = networkOf(chain);
    const double w = 2 * std::numbers::pi * chain.edgeHz;
    const bool highPass = chain.response == Response::HighPass;
    std::vector<SectionFunction> sections;
    for (const ChainSectionNetwork& section : network.sections) {
        auto immittance = [](const Immittance& part, Complex s) {
            return part.real + part.reactance.slope * s + part.reactance.inverseSlope / s;
        };
        auto voltageAt = [&](Complex x) {
            const Complex s = x * w;
            Complex voltage = 1, current = 0;
            for (int i = 0; i < section.stepCount; ++i) {
                const ChainStep& step = section.steps[static_cast<std::size_t>(i)];
                const Complex across = step.shuntToOutput ? voltage - network.gain : voltage;
                current += across * immittance(step.shuntAdmittance, s);
                voltage += immittance(step.seriesImpedance, s) * current;
            }
            return highPass ? voltage * std::pow(x, section.stepCount) : voltage;
        };
        SectionFunction f{std::vector<double>(highPass ? section.stepCount + 1 : 1, 0.0),
                          interpolated(voltageAt, 2 * (section.stepCount + 1)), w};
        f.numerator.back() = network.gain;
        trim(f.denominator);
        sections.push_back(std::move(f));
    }
    return fractionsOf(sections);
}

}  // namespace varnel::filter
