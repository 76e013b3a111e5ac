// Poles and target polynomials of the active synthesis against the Butterworth
// and Chebyshev tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnel/filter/classic/section_targets.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

struct TargetCase {
    const char* name;
    Approximation approximation;
    double passDb;
    std::vector<double> targets;  // t0..tn
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, MatchTheNormalisedPrototypeDenominator) {
    const TargetCase& c = GetParam();
    const int n = static_cast<int>(c.targets.size()) - 1;
    const Coefficients target = targetPolynomial(poleFactors(c.approximation, n, c.passDb), n);
    for (int i = 0; i <= n; ++i) EXPECT_NEAR(target[i], c.targets[i], 1e-6) << "t" << i;
    for (int i = n + 1; i <= kHighestActiveOrder; ++i) EXPECT_EQ(target[i], 0) << "t" << i;
}

INSTANTIATE_TEST_SUITE_P(
    Prototypes, Targets,
    ::testing::Values(TargetCase{"ButterworthOrder2", B, -3, {1, 1.414214, 1}},
                      TargetCase{"ButterworthOrder3", B, -3, {1, 2, 2, 1}},
                      TargetCase{"ButterworthOrder4", B, -3, {1, 2.613126, 3.414214, 2.613126, 1}},
                      TargetCase{"ButterworthOrder5", B, -3, {1, 3.236068, 5.236068, 5.236068, 3.236068, 1}},
                      TargetCase{"ButterworthOrder6", B, -3,
                                 {1, 3.863703, 7.464102, 9.141620, 7.464102, 3.863703, 1}},
                      TargetCase{"Chebyshev1dBOrder2", C, -1, {1, 0.995668, 0.907021}},
                      TargetCase{"Chebyshev1dBOrder3", C, -1, {1, 2.520644, 2.011658, 2.035389}},
                      TargetCase{"Chebyshev05dBOrder4", C, -0.5, {1, 2.705325, 4.529385, 3.158907, 2.638170}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoleFactors, GiveThePolesOfEachFactor) {
    const struct {
        Approximation approximation;
        int order;
        double passDb;
        std::vector<PoleFactor> poles;  // a magnitude of 0: not checked
    } cases[] = {
        {B, 2, -3, {{-0.707107, 1}}},
        {B, 4, -3, {{-0.382683, 1}, {-0.923880, 1}}},
        {B, 5, -3, {{-1, 1}, {-0.309017, 1}, {-0.809017, 1}}},
        {C, 2, -1, {{-0.548867, 1.102510}}},
        {C, 3, -1, {{-0.494171, 0}, {-0.247085, 0.994205}}},
        {C, 6, -0.5, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        const PoleFactors factors = poleFactors(c.approximation, c.order, c.passDb);
        ASSERT_EQ(factors.count, static_cast<int>(c.poles.size())) << c.order;
        for (std::size_t k = 0; k < c.poles.size(); ++k) {
            if (c.poles[k].realPart != 0) {
                EXPECT_NEAR(factors.factor[k].realPart, c.poles[k].realPart, 1e-6);
            }
            if (c.poles[k].squaredMagnitude != 0) {
                EXPECT_NEAR(factors.factor[k].squaredMagnitude, c.poles[k].squaredMagnitude, 1e-6);
            }
        }
    }
}

TEST(PoleFactors, ButterworthTargetsIgnoreThePassBandAttenuation) {
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(targetPolynomial(poleFactors(B, n, -0.1), n), targetPolynomial(poleFactors(B, n, -6), n)) << n;
}

TEST(PoleFactors, OrdersWithoutPoleAnglesHaveNoFactors) {
    for (const int n : {0, 1, 7}) EXPECT_EQ(poleFactors(C, n, -1).count, 0) << n;
}

}  // namespace
}  // namespace varnel::filter
