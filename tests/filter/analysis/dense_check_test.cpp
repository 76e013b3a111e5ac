// The scheme check against the brute-force reference of dense_reference.h:
// the same worst pass-band and least stop-band losses to 0.001 dB and the
// same verdict, for exact and standard values of every response, orders 1
// to 10, narrow and wide bands.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/standard_values.h"
#include "tests/filter/analysis/dense_reference.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

struct DenseCase {
    std::string name;
    Requirements requirements;
    int order = 0;
    std::optional<Series> series = std::nullopt;
    std::optional<double> checkPassDb = std::nullopt;
    LadderForm form = LadderForm::T;
    double gain = 1;
};

void PrintTo(const DenseCase& c, std::ostream* os) { *os << c.name; }

std::vector<DenseCase> cases() {
    return {
        // Reported with a worst loss of 4.52 dB where it is 7.31 dB at 2658 Hz.
        {"NarrowBandPassE192", scheme(P, C, BP, -4.184, -95.1121, {814.607, 2651.91, 2812.7, 2938.99}), 0,
         Series::E192, -5, Pi},
        {"NarrowBandPassExact", scheme(P, C, BP, -4.184, -95.1121, {814.607, 2651.91, 2812.7, 2938.99}), 0,
         std::nullopt, -5, Pi},
        {"SteepBandPassOrderTen", scheme(P, C, BP, -1, -40, {1e3, 1.9e3, 2e3, 3e3}), 10},
        {"SteepBandPassOrderTenE24", scheme(P, C, BP, -1, -40, {1e3, 1.9e3, 2e3, 3e3}), 10, Series::E24},
        {"WideBandPassButterworthE6", scheme(P, B, BP, -3, -30, {50, 1e3, 10e3, 300e3}), 5, Series::E6},
        {"ChosenOrderMissesTheStopBand", scheme(P, C, LP, -1, -40, {1e3, 2e3}), 4},
        {"LowPassOrderOne", scheme(P, C, LP, -3, -10, {1e3, 5e3}), 1},
        {"LowPassOrderNineE12", scheme(P, C, LP, -0.1, -60, {1e3, 1.5e3}), 9, Series::E12, std::nullopt, Pi},
        {"HighPassOrderSevenE48", scheme(P, C, HP, -0.5, -50, {1e3, 1.6e3}), 7, Series::E48},
        {"HighPassButterworthOrderTwo", scheme(P, B, HP, -3, -12, {1e3, 4e3}), 2},
        {"NarrowBandRejectOrderSix", scheme(P, C, BR, -0.5, -40, {9e3, 9.9e3, 10.1e3, 11e3}), 6, std::nullopt,
         std::nullopt, Pi},
        {"BandRejectOrderEightE96", scheme(P, C, BR, -1, -50, {1e3, 1.8e3, 2.2e3, 4e3}), 8, Series::E96},
        {"BandRejectButterworthE24", scheme(P, B, BR, -3, -20, {100, 900, 1100, 10e3}), 3, Series::E24},
        {"ActiveLowPassOrderTwo", scheme(A, C, LP, -1, -20, {1e3, 4e3}), 2},
        {"ActiveLowPassOrderFourE24", scheme(A, C, LP, -0.5, -40, {1e3, 3e3}), 4, Series::E24},
        {"ActiveLowPassOrderFiveGain", scheme(A, C, LP, -1, -50, {1e3, 2.5e3}), 5, std::nullopt, std::nullopt,
         LadderForm::T, 1.4},
        {"ActiveHighPassOrderSixE12", scheme(A, C, HP, -2, -60, {1e3, 2e3}), 6, Series::E12},
        {"ActiveHighPassButterworthThree", scheme(A, B, HP, -3, -30, {1e3, 5e3}), 3},
    };
}

class DenseReference : public ::testing::TestWithParam<DenseCase> {};

template <class Circuit>
void expectAgreement(const Circuit& circuit, const DenseCase& c) {
    CheckOptions options;
    options.checkPassDb = c.checkPassDb;
    const SchemeCheck check = checkScheme(circuit, c.requirements, options);
    const DenseCheck dense = denseCheck(circuit, c.requirements, options);
    EXPECT_NEAR(check.worstPassAttenuationDb, dense.worstPassDb, 1e-3) << "at " << dense.worstPassHz << " Hz";
    EXPECT_NEAR(check.leastStopAttenuationDb, dense.leastStopDb, 1e-3) << "at " << dense.leastStopHz << " Hz";
    EXPECT_NEAR(check.referenceLossDb, dense.referenceLossDb, 1e-3);
    EXPECT_EQ(check.passes, dense.passes);
}

TEST_P(DenseReference, FindsTheSameExtremesAndVerdict) {
    const DenseCase& c = GetParam();
    DesignOptions options;
    options.order = c.order;
    options.passive.form = c.form;
    options.active.gain = c.gain;
    // Equal resistors solve these low-pass chains, equal capacitors the high-pass ones.
    const bool lowPass = c.requirements.response == Response::LowPass;
    options.active.equal = lowPass ? EqualParts::Resistors : EqualParts::Capacitors;
    options.active.sectionValue.fill(lowPass ? 10e3 : 10e-9);
    const Design design = filter::design(c.requirements, options);
    if (const auto* ladder = std::get_if<Ladder>(&design.result)) {
        expectAgreement(c.series ? roundToSeries(*ladder, *c.series) : *ladder, c);
    } else {
        const auto& chain = std::get<SallenKeyChain>(design.result);
        expectAgreement(c.series ? roundToSeries(chain, *c.series) : chain, c);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DenseReference, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DenseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace varnel::filter
