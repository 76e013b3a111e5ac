// The gains of a cascade's sections: every section's largest output over
// frequency equals the filter's (dynamic-range scaling), and a wide
// band-pass is built of low- and high-pass sections whose gains stay small.
// The peaks are found here on a dense grid from each section's coefficients,
// apart from the distribution's own search.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "tests/filter/schemes.h"
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/active/section_peaks.h"

namespace varnel::filter {
namespace {

using namespace testing;

constexpr auto IC = Approximation::InverseChebyshev;
constexpr auto E = Approximation::Elliptic;

// |H| from the input to each section's output, largest over 200 000
// logarithmically spaced frequencies from lowHz to highHz, in dB.
std::vector<double> densePeaksDb(const ActiveCascade& cascade, double lowHz, double highHz) {
    constexpr int kPoints = 200000;
    std::vector<double> peaks(cascade.sections.size(), 0);
    for (int i = 0; i < kPoints; ++i) {
        const double w = 2 * std::numbers::pi * lowHz * std::pow(highHz / lowHz, i / (kPoints - 1.0));
        const std::complex<double> s(0, w);
        std::complex<double> product = 1;
        for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
            const SectionCoefficients h = coefficientsOf(cascade.sections[k]);
            product *= (h.numerator[0] + s * (h.numerator[1] + s * h.numerator[2])) /
                       (h.denominator[0] + s * (h.denominator[1] + s * h.denominator[2]));
            peaks[k] = std::max(peaks[k], std::abs(product));
        }
    }
    std::vector<double> db;
    for (const double peak : peaks) db.push_back(20 * std::log10(peak));
    return db;
}

struct GainCase {
    const char* name;
    Approximation approximation;
    Response response;
    std::array<double, 4> edgeHz;
};

const GainCase kCases[] = {
    {"telephone band-pass", C, BP, {150, 300, 3.4e3, 8e3}},
    {"wide Butterworth band-pass", B, BP, {20, 100, 10e3, 50e3}},
    {"wide elliptic band-pass", E, BP, {150, 300, 3.4e3, 8e3}},
    {"narrow elliptic band-pass", E, BP, {800, 950, 1050, 1250}},
    {"wide band-reject", C, BR, {100, 900, 1100, 10e3}},
    {"inverse Chebyshev band-reject", IC, BR, {500, 900, 1100, 2000}},
    {"elliptic low-pass", E, LP, {1e3, 1.3e3, 0, 0}},
    {"elliptic high-pass", E, HP, {1e3, 1.5e3, 0, 0}},
};

TEST(SectionGains, EverySectionsLargestOutputEqualsTheFiltersWithinATenthOfADecibel) {
    for (const GainCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Requirements requirements = scheme(A, c.approximation, c.response, -1, -40, c.edgeHz);
        const OrderEstimate estimate = estimateOrder(requirements);
        const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order, {});
        const double highest = c.response == LP || c.response == HP ? c.edgeHz[1] : c.edgeHz[3];
        const std::vector<double> dense = densePeaksDb(cascade, c.edgeHz[0] / 100, highest * 100);
        const std::vector<double> reported = sectionPeaksDb(cascade);
        for (std::size_t k = 0; k < dense.size(); ++k) {
            EXPECT_NEAR(dense[k], dense.back(), 0.1) << "section " << k + 1;
            EXPECT_NEAR(reported[k], dense[k] - dense.back(), 0.01) << "section " << k + 1;
        }
    }
}

// The telephone band-pass as low- and high-pass sections: no section's gain
// above 3 (as band-pass sections one needed 71.5) and so no op-amp asked for
// more than a few MHz.
TEST(SectionGains, WideBandPassIsBuiltOfLowAndHighPassSections) {
    const Requirements wide = scheme(A, C, BP, -1, -40, {150, 300, 3.4e3, 8e3});
    const ActiveCascade split = designCascade(wide, estimateOrder(wide), estimateOrder(wide).order, {});
    EXPECT_EQ(split.bandForm, BandForm::LowAndHighPass);
    int low = 0, high = 0;
    for (const ActiveSection& section : split.sections) {
        low += section.target.shape == SectionShape::LowPass;
        high += section.target.shape == SectionShape::HighPass;
        EXPECT_LT(section.target.gain, 3);
        EXPECT_LT(neededGainBandwidthHz(section), 5e6);
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

}  // namespace
}  // namespace varnel::filter
