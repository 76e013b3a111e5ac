#pragma once
// Designs for the analysis tests, made by the library's design functions,
// and the closed-form responses they must have.
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/design.h"
#include "tests/filter/schemes.h"

namespace varnel::filter::testing {

struct LadderCase {
    std::string name;
    Approximation approximation = Approximation::Chebyshev;
    Response response = Response::LowPass;
    LadderForm form = LadderForm::T;
    double passDb = -1;
    double stopDb = -40;
    std::array<double, 4> edgeHz{};
    double sourceOhm = 50;
    int order = 0;  // 0: the estimated order
};

inline void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }

inline Requirements requirementsOf(const LadderCase& c) {
    return scheme(FilterKind::Passive, c.approximation, c.response, c.passDb, c.stopDb, c.edgeHz);
}

inline Design designOf(const LadderCase& c) {
    DesignOptions options;
    options.order = c.order;
    options.passive.sourceOhm = c.sourceOhm;
    options.passive.form = c.form;
    return design(requirementsOf(c), options);
}

// The 10th-order Chebyshev band-pass ladder of the tolerance benchmark.
inline LadderCase bandPassOfOrderTen() {
    return {"ChebyshevBandPassOrderTen", Approximation::Chebyshev, Response::BandPass, LadderForm::T, -0.5, -60,
            {800e3, 950e3, 1050e3, 1250e3}, 50, 10};
}

struct ChainCase {
    std::string name;
    Approximation approximation = Approximation::Chebyshev;
    Response response = Response::LowPass;
    EqualParts equal = EqualParts::Capacitors;
    int order = 2;
    double gain = 1;
    double passDb = -1;
};

inline void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// Low-pass: pass edge 1 kHz, stop edge 3 kHz; high-pass: stop, pass.
inline Requirements requirementsOf(const ChainCase& c) {
    return scheme(FilterKind::Active, c.approximation, c.response, c.passDb, -40, {1000, 3000, 0, 0});
}

// Every section with a common value of its own, so that a chain which
// mixes up its sections shows.
inline Design designOf(const ChainCase& c) {
    DesignOptions options;
    options.order = c.order;
    options.active.equal = c.equal;
    options.active.gain = c.gain;
    options.active.sectionValue = c.equal == EqualParts::Capacitors ? std::array<double, 3>{10e-9, 22e-9, 4.7e-9}
                                                                     : std::array<double, 3>{10e3, 22e3, 4.7e3};
    return design(requirementsOf(c), options);
}

// T_n(w), for |w| > 1 through cosh.
inline double chebyshevPolynomial(int n, double w) {
    if (std::abs(w) <= 1) return std::cos(n * std::acos(w));
    return std::cosh(n * std::acosh(std::abs(w)));
}

// |H|^2 = 1 / (1 + eps^2 F(w)^2) of the normalised low-pass, F = w^n
// (Butterworth) or T_n(w) (Chebyshev); eps^2 = 10^(Ap/10) - 1.
inline double lowPassPowerGain(Approximation approximation, int n, double passDb, double w) {
    const double rippleSquared = std::pow(10, std::abs(passDb) / 10) - 1;
    const double f = approximation == Approximation::Butterworth ? std::pow(std::abs(w), n) : chebyshevPolynomial(n, w);
    return 1 / (1 + rippleSquared * f * f);
}

// -d(arg H)/d(omega) by the central difference of the phase over f (1 +- 1e-6).
template <class Filter>
double phaseSlopeSeconds(const Filter& filter, double frequencyHz) {
    const double step = frequencyHz * 1e-6;
    const std::complex<double> ratio = transfer(filter, frequencyHz + step) / transfer(filter, frequencyHz - step);
    return -std::arg(ratio) / (2 * std::numbers::pi * 2 * step);
}

}  // namespace varnel::filter::testing
