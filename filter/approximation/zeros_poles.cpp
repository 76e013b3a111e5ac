#include "varnel/filter/approximation/zeros_poles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;

// The two roots of s^2 - c s + w0^2, the band transforms' quadratic.
std::array<Complex, 2> bandRoots(Complex c, double centreSquared) {
    const Complex root = std::sqrt(c * c / 4.0 - centreSquared);
    return {c / 2.0 + root, c / 2.0 - root};
}

// Conjugate pairs adjacent with the positive imaginary part first, then the
// real values ascending; values within a hair of the axis are made real.
std::vector<Complex> inPairs(std::vector<Complex> values) {
    constexpr double kAxis = 1e-12;
    std::vector<Complex> upper, real;
    for (Complex& v : values) {
        if (std::abs(v.imag()) <= kAxis * std::max(1.0, std::abs(v))) real.push_back(v.real());
        else if (v.imag() > 0) upper.push_back(v);
    }
    std::sort(upper.begin(), upper.end(), [](Complex a, Complex b) { return std::abs(a) < std::abs(b); });
    std::sort(real.begin(), real.end(), [](Complex a, Complex b) { return a.real() < b.real(); });
    std::vector<Complex> ordered;
    for (Complex v : upper) ordered.insert(ordered.end(), {v, std::conj(v)});
    ordered.insert(ordered.end(), real.begin(), real.end());
    return ordered;
}

Complex product(const std::vector<Complex>& values, Complex times) {
    Complex p = 1;
    for (Complex v : values) p *= times * v;
    return p;
}

// A factor of degree one or two of the numerator or the denominator.
struct Factor {
    std::array<double, 3> coefficients{};  // s^2, s, 1
    double radPerS = 0;                    // its natural frequency
    int degree = 0;
};

std::vector<Factor> factorsOf(const std::vector<Complex>& ordered) {
    std::vector<Factor> factors;
    std::size_t i = 0;
    for (; i < ordered.size() && ordered[i].imag() != 0; i += 2)
        factors.push_back({{1, -2 * ordered[i].real(), std::norm(ordered[i])}, std::abs(ordered[i]), 2});
    for (; i + 1 < ordered.size(); i += 2) {
        const double a = ordered[i].real(), b = ordered[i + 1].real();
        factors.push_back({{1, -(a + b), a * b}, std::sqrt(std::abs(a * b)), 2});
    }
    if (i < ordered.size()) factors.push_back({{0, 1, -ordered[i].real()}, std::abs(ordered[i].real()), 1});
    return factors;
}

// Distance on the logarithmic frequency axis, zeros at the origin near the
// lowest frequencies.
double apart(double a, double b) {
    constexpr double kFloor = 1e-300;
    return std::abs(std::log(std::max(a, kFloor)) - std::log(std::max(b, kFloor)));
}

}  // namespace

ZerosPolesGain normalisedZerosPolesGain(const LowPassFunction& function) {
    ZerosPolesGain zpk;
    for (double w : function.zeroRadPerS) zpk.zeros.insert(zpk.zeros.end(), {Complex(0, w), Complex(0, -w)});
    zpk.zeros = inPairs(zpk.zeros);
    zpk.poles = inPairs(function.poles);
    zpk.gain = function.gain;
    return zpk;
}

ZerosPolesGain transformedZerosPolesGain(const LowPassFunction& function, const FrequencyMap& map) {
    const ZerosPolesGain low = normalisedZerosPolesGain(function);
    const std::size_t surplus = low.poles.size() - low.zeros.size();  // zeros at infinity
    ZerosPolesGain zpk;
    Complex gain = low.gain;
    const double wp = map.edgeRadPerS, band = map.bandwidthRadPerS, w0Squared = map.centreRadPerS * map.centreRadPerS;
    switch (map.response) {
        case Response::LowPass:
            for (Complex z : low.zeros) zpk.zeros.push_back(wp * z);
            for (Complex p : low.poles) zpk.poles.push_back(wp * p);
            gain *= std::pow(wp, static_cast<double>(surplus));
            break;
        case Response::HighPass:
            for (Complex z : low.zeros) zpk.zeros.push_back(wp / z);
            for (Complex p : low.poles) zpk.poles.push_back(wp / p);
            zpk.zeros.insert(zpk.zeros.end(), surplus, 0.0);
            gain *= product(low.zeros, -1) / product(low.poles, -1);
            break;
        case Response::BandPass:
            for (Complex z : low.zeros)
                for (Complex r : bandRoots(z * band, w0Squared)) zpk.zeros.push_back(r);
            for (Complex p : low.poles)
                for (Complex r : bandRoots(p * band, w0Squared)) zpk.poles.push_back(r);
            zpk.zeros.insert(zpk.zeros.end(), surplus, 0.0);
            gain *= std::pow(band, static_cast<double>(surplus));
            break;
        case Response::BandReject:
            for (Complex z : low.zeros)
                for (Complex r : bandRoots(band / z, w0Squared)) zpk.zeros.push_back(r);
            for (Complex p : low.poles)
                for (Complex r : bandRoots(band / p, w0Squared)) zpk.poles.push_back(r);
            for (std::size_t i = 0; i < surplus; ++i)
                zpk.zeros.insert(zpk.zeros.end(), {Complex(0, map.centreRadPerS), Complex(0, -map.centreRadPerS)});
            gain *= product(low.zeros, -1) / product(low.poles, -1);
            break;
    }
    zpk.zeros = inPairs(zpk.zeros);
    zpk.poles = inPairs(zpk.poles);
    zpk.gain = gain.real();
    return zpk;
}

LowPassFunction lowPassFunctionOf(const Design& design) {
    if (design.function.order > 0) return design.function;
    const Requirements& r = design.requirements;
    return approximate(r.approximation, design.order,
                       {std::fabs(r.passAttenuationDb), std::fabs(r.stopAttenuationDb), design.estimate.selectivity});
}

ZerosPolesGain normalisedZerosPolesGain(const Design& design) {
    return normalisedZerosPolesGain(lowPassFunctionOf(design));
}

ZerosPolesGain transformedZerosPolesGain(const Design& design) {
    return transformedZerosPolesGain(lowPassFunctionOf(design),
                                     frequencyMapOf(design.requirements.response, design.estimate));
}

ZerosPolesGain transformedZerosPolesGain(const ActiveCascade& cascade) {
    return transformedZerosPolesGain(cascade.function, cascade.map);
}

std::vector<SecondOrderSection> secondOrderSections(const ZerosPolesGain& zpk) {
    std::vector<Factor> poles = factorsOf(zpk.poles);
    std::stable_sort(poles.begin(), poles.end(), [](const Factor& a, const Factor& b) {
        return a.degree != b.degree ? a.degree > b.degree : a.radPerS < b.radPerS;
    });
    std::vector<SecondOrderSection> sections;
    for (const Factor& p : poles) sections.push_back({{0, 0, 1}, p.coefficients});
    std::vector<int> zerosIn(sections.size(), 0);
    // Each zero factor to the free section nearest in frequency that has room.
    for (const Factor& z : factorsOf(zpk.zeros)) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (zerosIn[i] + z.degree > poles[i].degree) continue;
            if (!best || apart(z.radPerS, poles[i].radPerS) < apart(z.radPerS, poles[*best].radPerS)) best = i;
        }
        // Never without room: the pairs come first, and a proper function has
        // no more pairs of zeros than of poles.
        if (!best) throw std::logic_error("second-order sections: more zeros than poles");
        sections[*best].numerator = z.coefficients;
        zerosIn[*best] = z.degree;
    }
    if (!sections.empty())
        for (double& b : sections.front().numerator) b *= zpk.gain;
    return sections;
}

std::complex<double> transferAt(const ZerosPolesGain& zpk, std::complex<double> s) {
    Complex h = zpk.gain;
    for (Complex z : zpk.zeros) h *= s - z;
    for (Complex p : zpk.poles) h /= s - p;
    return h;
}

std::complex<double> transferAt(const std::vector<SecondOrderSection>& sections, std::complex<double> s) {
    Complex h = 1;
    for (const auto& section : sections) {
        const auto& b = section.numerator;
        const auto& a = section.denominator;
        h *= ((b[0] * s + b[1]) * s + b[2]) / ((a[0] * s + a[1]) * s + a[2]);
    }
    return h;
}

}  // namespace varnel::filter
