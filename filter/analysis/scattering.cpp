#include "varnel/filter/analysis/scattering.h"

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/lossy_network.h"

namespace varnel::filter {

namespace {

// [V1, I1] = [[A, B], [C, D]] [V2, I2], I2 flowing out of port 2.
struct ChainMatrix {
    Complex a = 1, b = 0, c = 0, d = 1;
};

ChainMatrix operator*(const ChainMatrix& x, const ChainMatrix& y) {
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}

// A series arm Z is [[1, Z], [0, 1]], a shunt arm [[1, 0], [1 / Z, 1]];
// the network lists its arms from the load, so they are multiplied from
// the right to the left.
ChainMatrix chainMatrixOf(const LossyLadderNetwork& network, double omega) {
    ChainMatrix product;
    for (const LossyBranch& branch : network.branches) {
        const Complex z = impedanceOf(branch, omega);
        const ChainMatrix arm = branch.arm == Arm::Series ? ChainMatrix{1, z, 0, 1} : ChainMatrix{1, 0, 1.0 / z, 1};
        product = arm * product;
    }
    return product;
}

}  // namespace

// For real references Z1, Z2 (Frickey, IEEE Trans. MTT 42 (1994)), with
// denominator A Z2 + B + C Z1 Z2 + D Z1. A ladder of R, L and C is
// reciprocal, AD - BC = 1, so S12 = S21; computing AD - BC would lose every
// digit far in the stop band, where A .. D grow large.
std::vector<ScatteringPoint> scattering(const LossyLadder& lossy, double port1Ohm, double port2Ohm,
                                        std::span<const double> frequenciesHz) {
    const LossyLadderNetwork network = networkOf(lossy);
    const double z1 = port1Ohm;
    const double z2 = port2Ohm;
    const double root = std::sqrt(z1 * z2);
    std::vector<ScatteringPoint> points;
    for (const double hz : frequenciesHz) {
        const ChainMatrix m = chainMatrixOf(network, 2 * std::numbers::pi * hz);
        const Complex denominator = m.a * z2 + m.b + m.c * z1 * z2 + m.d * z1;
        const Complex transmission = 2 * root / denominator;
        points.push_back({hz, (m.a * z2 + m.b - m.c * z1 * z2 - m.d * z1) / denominator, transmission, transmission,
                          (-m.a * z2 + m.b - m.c * z1 * z2 + m.d * z1) / denominator});
    }
    return points;
}

}  // namespace varnel::filter
