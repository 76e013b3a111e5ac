// The elliptic (Cauer) function from the Jacobi elliptic functions: the
// elliptic rational function of degree n with the zeros cd(u_i K, k) and
// the poles 1 / (k cd(u_i K, k)), u_i = (2i - 1) / n, and the poles of H at
// j cd((u_i - j v0) K, k) (Orfanidis, "Lecture notes on elliptic filter
// design", 2006). The modulus k follows from the order by the degree
// equation solved through the nome, q = q1^(1/n), so that the entered pass
// and stop losses are kept exactly.

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <cmath>
#include <numbers>

#include "varnel/filter/approximation/approximation_families.h"

namespace varnel::filter::families {

namespace {

// A modulus with its complement, both kept to full precision because one
// of them is often close to 1.
struct Modulus {
    Wide k = 0;
    Wide complement = 1;  // sqrt(1 - k^2)
};

Wide completeIntegral(Wide k) { return boost::math::ellint_1(k); }

// The modulus of nome q from the theta functions: k = (theta2 / theta3)^2,
// k' = (theta4 / theta3)^2.
Modulus modulusOfNome(Wide q) {
    Wide theta2 = 0, theta3 = 1, theta4 = 1;
    for (int m = 0; m < 200; ++m) {
        const Wide t2 = std::pow(q, static_cast<Wide>(m) * (m + 1));
        const Wide t3 = std::pow(q, static_cast<Wide>(m + 1) * (m + 1));
        theta2 += t2;
        theta3 += 2 * t3;
        theta4 += (m % 2 == 0 ? -2 : 2) * t3;
        if (t2 < 1e-30L) break;
    }
    theta2 *= 2 * std::pow(q, Wide(0.25));
    return {theta2 * theta2 / (theta3 * theta3), theta4 * theta4 / (theta3 * theta3)};
}

struct Jacobi {
    Wide sn = 0, cn = 1, dn = 1;
};

Jacobi jacobi(Wide u, Wide k) {
    Jacobi value;
    value.sn = boost::math::jacobi_elliptic(k, u, &value.cn, &value.dn);
    return value;
}

// cd(x + j y, k) by the addition formulas, y taken with the complementary
// modulus.
WideComplex cdOf(Wide x, Wide y, const Modulus& modulus) {
    const Jacobi a = jacobi(x, modulus.k);
    const Jacobi b = jacobi(y, modulus.complement);
    const Wide k2 = modulus.k * modulus.k;
    const WideComplex cn(a.cn * b.cn, -a.sn * a.dn * b.sn * b.dn);
    const WideComplex dn(a.dn * b.cn * b.dn, -k2 * a.sn * a.cn * b.sn);
    return cn / dn;
}

}  // namespace

LowPassFunction elliptic(int order, const NormalisedScheme& scheme) {
    const Wide passRipple = rippleFactor(scheme.passLossDb);
    const Wide k1 = passRipple / rippleFactor(scheme.stopLossDb);
    const Wide k1Complement = std::sqrt((1 - k1) * (1 + k1));
    const Wide quarter1 = completeIntegral(k1);
    const Wide nome = std::exp(-std::numbers::pi_v<Wide> * completeIntegral(k1Complement) / (order * quarter1));
    const Modulus modulus = modulusOfNome(nome);
    const Wide quarter = completeIntegral(modulus.k);
    // v0 = sc^-1(1 / eps_p, k1') / (n K1), the distance of the poles from the
    // j w axis in the u plane.
    const Wide v0 = boost::math::ellint_1(k1Complement, std::atan(1 / passRipple)) / (order * quarter1);

    LowPassFunction function;
    std::vector<WideComplex> poles, reflection;
    for (int i = 1; 2 * i <= order; ++i) {
        const Wide u = static_cast<Wide>(2 * i - 1) / order;
        const Wide zeta = cdOf(u * quarter, 0, modulus).real();
        function.zeroRadPerS.push_back(static_cast<double>(1 / (modulus.k * zeta)));
        reflection.emplace_back(0, zeta);
        reflection.emplace_back(0, -zeta);
        const WideComplex pole = WideComplex(0, 1) * cdOf(u * quarter, -v0 * quarter, modulus);
        poles.push_back(pole);
        poles.push_back(std::conj(pole));
    }
    if (order % 2 == 1) {
        const Jacobi real = jacobi(v0 * quarter, modulus.complement);
        poles.emplace_back(-real.sn / real.cn, 0);
        reflection.emplace_back(0, 0);
    }
    storeRoots(poles, function.poles);
    storeRoots(reflection, function.reflectionZeros);
    function.naturalStopEdge = static_cast<double>(1 / modulus.k);
    double dcMagnitude = 1;
    if (order % 2 == 0) {
        moveHighestZeroToInfinity(function, 1);
        dcMagnitude = static_cast<double>(1 / std::hypot(Wide(1), passRipple));
    }
    setGainAtDc(function, dcMagnitude);
    return function;
}

}  // namespace varnel::filter::families
