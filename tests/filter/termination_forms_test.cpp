// The functions changed for a chosen load, against closed forms: the
// equal-termination Chebyshev function is the classical one of the
// frequency sqrt((1 - c) w^2 + c), c = sin^2(pi / 2n); the flat factor
// scales |H| and leaves |H|^2 + |rho|^2 = 1 on the axis with rho(0) of the
// asked sign and size (r - 1) / (r + 1).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "varnel/filter/approximation/termination_forms.h"

namespace varnel::filter {
namespace {

double chebyshevPolynomial(int n, double x) {
    return x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

TEST(EqualTerminationForm, IsTheChebyshevFunctionOfTheMovedFrequencyWithFullTransmissionAtDc) {
    for (const int n : {2, 4, 6, 10}) {
        const double passDb = 0.5;
        const LowPassFunction changed =
            withReflectionZeroAtDc(approximate(Approximation::Chebyshev, n, {passDb, 40, 2}));
        const double epsilon2 = std::pow(10, passDb / 10) - 1;
        const double c = std::pow(std::sin(std::numbers::pi / (2 * n)), 2);
        for (const double w : {0.0, 0.3, 0.77, 1.0, 1.4, 3.0}) {
            const double t = chebyshevPolynomial(n, std::sqrt((1 - c) * w * w + c));
            EXPECT_NEAR(lossDbAt(changed, w), 10 * std::log10(1 + epsilon2 * t * t), 1e-9) << n << " at " << w;
        }
    }
}

std::complex<double> product(const std::vector<std::complex<double>>& roots, std::complex<double> s) {
    std::complex<double> value = 1;
    for (const auto& root : roots) value *= s - root;
    return value;
}

TEST(FlatTransmission, ScalesTheFunctionAndKeepsItLosslessWithTheAskedReflectionAtDc) {
    struct Case {
        const char* name;
        Approximation approximation;
        int order;
        double ratio;
    };
    for (const Case& test : {Case{"Butterworth 5, r = 2", Approximation::Butterworth, 5, 2.0},
                             Case{"Butterworth 5, r = 1/2", Approximation::Butterworth, 5, 0.5},
                             Case{"elliptic 7, r = 3", Approximation::Elliptic, 7, 3.0},
                             Case{"Bessel 4, r = 1.5", Approximation::Bessel, 4, 1.5}}) {
        const LowPassFunction plain = approximate(test.approximation, test.order, {1, 50, 1.5});
        const double factor = 2 * std::sqrt(test.ratio) / (1 + test.ratio);
        const auto flat = withFlatTransmission(plain, factor, test.ratio > 1);
        ASSERT_TRUE(flat) << test.name;
        const auto e = [&](std::complex<double> s) { return product(flat->poles, s); };
        const auto f = [&](std::complex<double> s) { return product(flat->reflectionZeros, s); };
        EXPECT_NEAR(std::real(f(0) / e(0)), (test.ratio - 1) / (test.ratio + 1), 1e-9) << test.name;
        for (const double w : {0.0, 0.5, 1.0, 1.3, 2.0}) {
            const std::complex<double> s(0, w);
            const double h = std::abs(transferAt(*flat, s));
            EXPECT_NEAR(h, factor * std::abs(transferAt(plain, s)), 1e-9) << test.name << " at " << w;
            EXPECT_NEAR(h * h + std::norm(f(s) / e(s)), 1, 1e-9) << test.name << " at " << w;
        }
    }
}

TEST(FlatTransmission, OfAnEvenOrderHasNoNegativeReflectionAtDc) {
    const LowPassFunction plain = approximate(Approximation::Butterworth, 4, {1, 40, 2});
    EXPECT_FALSE(withFlatTransmission(plain, 0.9, false));
}

}  // namespace
}  // namespace varnel::filter
