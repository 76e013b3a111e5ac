// Darlington synthesis of the normalised low-pass ladder by continued
// fractions and zero shifting, in 50-digit arithmetic.

#include "varnel/filter/synthesis/ladder_synthesis.h"

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>
#include <cmath>
#include <string>
#include <vector>

namespace varnel::filter {

namespace {

using Precise = boost::multiprecision::cpp_bin_float_50;
using PreciseComplex = boost::multiprecision::cpp_complex_50;
// Ascending coefficients.
using Polynomial = std::vector<Precise>;

// What theory makes exact may miss by this much, relative to the size of
// the numbers that cancelled; beyond it the synthesis has lost its digits.
const Precise kSoundness = 1e-10;
// A Newton step this small (relative) has reached the 50 digits.
const Precise kConverged = 1e-48;

std::vector<PreciseComplex> precise(const std::vector<std::complex<double>>& values) {
    std::vector<PreciseComplex> result;
    for (const auto& value : values) result.emplace_back(value.real(), value.imag());
    return result;
}

// The poles given to double precision satisfy the Feldtkeller identity
// only to that precision, and the expansion of a high order magnifies the
// difference past every digit. So the poles are taken as the left
// half-plane roots of E E* = P P* + F F* with the zeros and the reflection
// zeros as given: Newton steps in 50-digit arithmetic, P P* and F F*
// evaluated as products.
std::vector<PreciseComplex> refinedPoles(const LowPassFunction& function) {
    const std::vector<PreciseComplex> reflection = precise(function.reflectionZeros);
    const Precise gain2 = Precise(function.gain) * function.gain;
    auto newtonStep = [&](const PreciseComplex& s) {
        const PreciseComplex s2 = s * s;
        PreciseComplex a = gain2, aSlope = 0, b = 1, bSlope = 0;
        for (const double zero : function.zeroRadPerS) {
            const PreciseComplex factor = s2 + Precise(zero) * zero;
            a *= factor * factor;
            aSlope += 4 * s / factor;
        }
        for (const PreciseComplex& r : reflection) {
            const PreciseComplex factor = r * r - s2;
            b *= factor;
            bSlope -= 2 * s / factor;
        }
        return (a + b) / (a * aSlope + b * bSlope);
    };
    std::vector<PreciseComplex> poles = precise(function.poles);
    for (std::size_t i = 0; i < poles.size(); ++i) {
        // Newton doubles the digits: from double precision, two or three
        // steps reach the working precision; the rest would change nothing.
        for (int step = 0; step < 4; ++step) {
            const PreciseComplex change = newtonStep(poles[i]);
            poles[i] -= change;
            if (abs(change) <= kConverged * abs(poles[i])) break;
        }
        if (function.poles[i].imag() > 0) {
            poles[i + 1] = conj(poles[i]);
            ++i;
        } else {
            poles[i] = poles[i].real();
        }
    }
    return poles;
}

// prod (s - root) of roots in the stored order: conjugate pairs adjacent as
// s^2 - 2 Re(p) s + |p|^2, real ones as s - p.
Polynomial fromRoots(const std::vector<PreciseComplex>& roots) {
    Polynomial result{1};
    auto multiplyBy = [&result](const Polynomial& factor) {
        Polynomial product(result.size() + factor.size() - 1, Precise(0));
        for (std::size_t i = 0; i < result.size(); ++i)
            for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += result[i] * factor[j];
        result = product;
    };
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Precise re = real(roots[i]);
        const Precise im = imag(roots[i]);
        if (im != 0) {
            multiplyBy({re * re + im * im, -2 * re, 1});
            ++i;
        } else {
            multiplyBy({-re, 1});
        }
    }
    return result;
}

int degreeOf(const Polynomial& p) { return static_cast<int>(p.size()) - 1; }

// p(j w) as its real and imaginary parts, with the size of its terms (the
// scale of what cancels in it).
struct AxisValue {
    Precise re = 0, im = 0, size = 0;
};

AxisValue onAxis(const Polynomial& p, const Precise& w) {
    AxisValue value;
    Precise power = 1;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Precise term = p[k] * power;
        value.size += abs(term);
        switch (k % 4) {
            case 0: value.re += term; break;
            case 1: value.im += term; break;
            case 2: value.re -= term; break;
            default: value.im -= term; break;
        }
        power *= w;
    }
    return value;
}

// a / b for a quotient that must be real; the imaginary part is the check,
// against the size of the terms of a and b.
Precise realQuotient(const AxisValue& a, const AxisValue& b, const char* what) {
    const Precise norm = b.re * b.re + b.im * b.im;
    const Precise re = (a.re * b.re + a.im * b.im) / norm;
    const Precise im = (a.im * b.re - a.re * b.im) / norm;
    const Precise scale = a.size * b.size / norm;
    if (abs(im) > kSoundness * scale) throw SynthesisError(std::string("the ") + what + " is not real");
    return re;
}

// Drops the top coefficient, which the expansion has made zero in theory;
// `scale` is the size of the terms that cancelled in it.
void dropVanishedTop(Polynomial& p, const Precise& scale) {
    if (abs(p.back()) > kSoundness * scale) throw SynthesisError("a coefficient that must vanish did not");
    p.pop_back();
}

// p / (s^2 + w^2) for a p that has the roots +-j w.
Polynomial dividedByResonance(const Polynomial& p, const Precise& w) {
    const Precise w2 = w * w;
    Polynomial remainder = p;
    Polynomial quotient(std::max<std::size_t>(p.size(), 2) - 2, Precise(0));
    for (int k = degreeOf(p); k >= 2; --k) {
        const Precise q = remainder[k];
        quotient[k - 2] = q;
        remainder[k] = 0;
        remainder[k - 2] -= q * w2;
    }
    const AxisValue size = onAxis(p, w);
    if (abs(remainder[0]) > kSoundness * size.size || abs(remainder[1]) * w > kSoundness * size.size)
        throw SynthesisError("a transmission zero did not divide out");
    return quotient;
}

// s p.
Polynomial timesS(const Polynomial& p) {
    Polynomial result{0};
    result.insert(result.end(), p.begin(), p.end());
    return result;
}

// a - c s b.
Polynomial minusScaledShift(const Polynomial& a, const Precise& c, const Polynomial& b) {
    Polynomial result = a;
    if (result.size() < b.size() + 1) result.resize(b.size() + 1, Precise(0));
    for (std::size_t k = 0; k < b.size(); ++k) result[k + 1] -= c * b[k];
    return result;
}

// The immittance being expanded, N / D, and whether it is an impedance
// (the next arm in series) or an admittance (the next arm shunt).
struct Immittance {
    Polynomial numerator;
    Polynomial denominator;
    bool impedance = true;
};

struct Expansion {
    Ladder ladder;
    int index = 0;

    void add(Arm arm, LadderElementKind kind, double inductance, double capacitance) {
        LadderElement element;
        element.index = ++index;
        element.arm = arm;
        element.kind = kind;
        element.inductanceHenry = inductance;
        element.capacitanceFarad = capacitance;
        if (!(inductance >= 0 && capacitance >= 0 && inductance + capacitance > 0) ||
            !std::isfinite(inductance + capacitance))
            throw SynthesisError("element " + std::to_string(element.index) + " is not positive");
        ladder.elements.push_back(element);
    }

    // The removal of `value` s from W: an inductor in a series arm, a
    // capacitor in a shunt arm.
    void addSingle(bool impedance, const Precise& value) {
        const double v = static_cast<double>(value);
        if (impedance)
            add(Arm::Series, LadderElementKind::Inductor, v, 0);
        else
            add(Arm::Shunt, LadderElementKind::Capacitor, 0, v);
    }

    // The removal of k s / (s^2 + w^2): a parallel LC (C = 1 / k) from an
    // impedance, a series LC (L = 1 / k) from an admittance, tuned to w.
    void addResonant(bool impedance, const Precise& residue, const Precise& w) {
        const double inverse = static_cast<double>(1 / residue);
        const double other = static_cast<double>(residue / (w * w));
        if (impedance)
            add(Arm::Series, LadderElementKind::ParallelResonator, other, inverse);
        else
            add(Arm::Shunt, LadderElementKind::SeriesResonator, inverse, other);
    }
};

// Partial removal of W's pole at infinity that leaves W zero at j w, then
// the full removal of the resonant arm of 1 / W at j w; W becomes the rest,
// again with a pole at infinity.
void shiftZero(Immittance& w, const Precise& zero, Expansion& expansion) {
    const AxisValue n = onAxis(w.numerator, zero);
    const AxisValue sd = onAxis(timesS(w.denominator), zero);
    const Precise partial = realQuotient(n, sd, "partial removal");
    expansion.addSingle(w.impedance, partial);
    const Polynomial shifted = minusScaledShift(w.numerator, partial, w.denominator);
    const Polynomial rest = dividedByResonance(shifted, zero);

    const AxisValue d = onAxis(w.denominator, zero);
    const AxisValue sq = onAxis(timesS(rest), zero);
    const Precise residue = realQuotient(d, sq, "residue of a resonant arm");
    expansion.addResonant(!w.impedance, residue, zero);
    const Polynomial remainder = dividedByResonance(minusScaledShift(w.denominator, residue, rest), zero);
    w.numerator = rest;
    w.denominator = remainder;
}

// The continued fraction at infinity to the end; the constant left is the
// load resistance (impedance) or conductance (admittance).
void expandAtInfinity(Immittance& w, Expansion& expansion) {
    while (degreeOf(w.numerator) >= 1) {
        if (degreeOf(w.numerator) != degreeOf(w.denominator) + 1)
            throw SynthesisError("the expansion met no pole at infinity");
        const Precise value = w.numerator.back() / w.denominator.back();
        expansion.addSingle(w.impedance, value);
        Polynomial rest = minusScaledShift(w.numerator, value, w.denominator);
        rest.pop_back();
        if (degreeOf(w.denominator) >= 1) {
            const std::size_t top = rest.size() - 1;
            dropVanishedTop(rest, abs(w.numerator[top]) + abs(value * w.denominator[top - 1]));
        }
        w.numerator = w.denominator;
        w.denominator = rest;
        w.impedance = !w.impedance;
    }
    if (degreeOf(w.denominator) != 0) throw SynthesisError("the expansion did not end in a resistance");
    const Precise termination = w.numerator[0] / w.denominator[0];
    expansion.ladder.loadOhm = static_cast<double>(w.impedance ? termination : 1 / termination);
    if (!(expansion.ladder.loadOhm > 0) || !std::isfinite(expansion.ladder.loadOhm))
        throw SynthesisError("the load is not positive");
}

// The highest zeros at the two ends, the lowest in the middle: the order
// tried first.
std::vector<double> endsHighOrder(std::vector<double> zeros) {
    std::sort(zeros.begin(), zeros.end(), std::greater<>());
    std::vector<double> order(zeros.size());
    std::size_t front = 0, back = zeros.size();
    for (std::size_t i = 0; i < zeros.size(); ++i) (i % 2 == 0 ? order[front++] : order[--back]) = zeros[i];
    return order;
}

// The zeros still to shift, tried in the preferred order; a choice that
// makes an element negative (or loses the digits) is undone and the next
// one tried, so the first ladder found is the preferred one that works.
// The search is bounded: elliptic and inverse Chebyshev functions find
// their order at once or after a few retreats.
struct ZeroSearch {
    std::vector<double> preferred;
    std::vector<bool> used;
    int attemptsLeft = 5000;
    std::string firstProblem;

    bool extract(const Immittance& w, const Expansion& expansion, std::size_t shifted, Ladder& result) {
        if (shifted == preferred.size()) return finish(w, expansion, result);
        for (std::size_t i = 0; i < preferred.size(); ++i) {
            if (used[i] || attemptsLeft-- <= 0) continue;
            Immittance next = w;
            Expansion grown = expansion;
            try {
                shiftZero(next, preferred[i], grown);
            } catch (const SynthesisError& problem) {
                if (firstProblem.empty()) firstProblem = problem.what();
                continue;
            }
            used[i] = true;
            if (extract(next, grown, shifted + 1, result)) return true;
            used[i] = false;
        }
        return false;
    }

    bool finish(Immittance w, Expansion expansion, Ladder& result) {
        try {
            expandAtInfinity(w, expansion);
        } catch (const SynthesisError& problem) {
            if (firstProblem.empty()) firstProblem = problem.what();
            return false;
        }
        result = expansion.ladder;
        return true;
    }
};

Immittance inputImmittance(const Polynomial& e, const Polynomial& f, LadderForm form) {
    Immittance w;
    w.impedance = form == LadderForm::T;
    for (std::size_t k = 0; k < e.size(); ++k) {
        w.numerator.push_back(e[k] + f[k]);
        w.denominator.push_back(e[k] - f[k]);
    }
    // E and F are monic: E - F has lower degree.
    w.denominator.pop_back();
    while (w.denominator.size() > 1 && w.denominator.back() == 0) w.denominator.pop_back();
    return w;
}

}  // namespace

Ladder synthesizeLadder(const LowPassFunction& function, LadderForm form) {
    const Polynomial e = fromRoots(refinedPoles(function));
    const Polynomial f = fromRoots(precise(function.reflectionZeros));
    if (e.size() != f.size()) throw SynthesisError("the function's polynomials differ in degree");
    Expansion expansion;
    expansion.ladder.form = form;
    expansion.ladder.response = Response::LowPass;
    expansion.ladder.sourceOhm = 1;
    ZeroSearch search;
    search.preferred = endsHighOrder(function.zeroRadPerS);
    search.used.assign(search.preferred.size(), false);
    Ladder ladder;
    if (!search.extract(inputImmittance(e, f, form), expansion, 0, ladder))
        throw SynthesisError("no LC ladder with positive elements (" + search.firstProblem + ")");
    return ladder;
}

}  // namespace varnel::filter
