// The one check of a design request: every number of every circuit kind's
// request (requirements, filter options, analysis options) refused when it
// is NaN, infinite or out of range, by the field it belongs to, and the
// fields that must agree with one another refused when they do not.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "record/design_request.h"

namespace varnel::record {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

DesignRequest ladderRequest() {
    DesignRequest request;
    request.inputs.requirements.edgeHz = {1e3, 2e3};
    request.inputs.options.passive.sourceOhm = 50;
    return request;
}

DesignRequest coupledRequest() {
    DesignRequest request = ladderRequest();
    request.inputs.requirements.response = filter::Response::BandPass;
    request.inputs.requirements.edgeHz = {1e3, 2e3, 3e3, 5e3};
    request.inputs.options.passive.coupling = filter::Coupling::TopCapacitor;
    request.inputs.options.passive.resonatorHenry = 1e-3;
    return request;
}

DesignRequest chainRequest() {
    DesignRequest request;
    request.circuit = CircuitKind::SallenKeyChain;
    request.inputs.requirements.kind = filter::FilterKind::Active;
    request.inputs.requirements.edgeHz = {1e3, 2e3};
    request.inputs.frequencyUnit = FrequencyUnit::Hz;
    request.inputs.options.active.sectionValue = {10e-9, 22e-9, 47e-9};
    request.inputs.options.active.gain = 2;
    return request;
}

DesignRequest cascadeRequest() {
    DesignRequest request;
    request.circuit = CircuitKind::Cascade;
    request.inputs.requirements.kind = filter::FilterKind::Active;
    request.inputs.requirements.approximation = filter::Approximation::Elliptic;
    request.inputs.requirements.response = filter::Response::BandReject;
    request.inputs.requirements.edgeHz = {1e3, 2e3, 3e3, 5e3};
    request.cascade = {8, 10e-9, 1e6, 0.5e6};
    return request;
}

struct NumberField {
    const char* name;
    InputField field;
    std::function<void(DesignRequest&, double)> set;
    double outOfRange;
};

struct RequestKind {
    const char* name;
    DesignRequest (*request)();
    std::vector<NumberField> fields;
};

void PrintTo(const RequestKind& kind, std::ostream* out) { *out << kind.name; }

// The numbers every request carries: its scheme and its analyses.
std::vector<NumberField> withCommonFields(std::vector<NumberField> own) {
    const std::vector<NumberField> common{
        {"passAttenuationDb", InputField::PassAttenuation,
         [](DesignRequest& r, double v) { r.inputs.requirements.passAttenuationDb = v; }, 0.5},
        {"stopAttenuationDb", InputField::StopAttenuation,
         [](DesignRequest& r, double v) { r.inputs.requirements.stopAttenuationDb = v; }, -120},
        {"edgeHz[0]", InputField::Edges, [](DesignRequest& r, double v) { r.inputs.requirements.edgeHz[0] = v; },
         -1e3},
        {"edgeHz[1]", InputField::Edges, [](DesignRequest& r, double v) { r.inputs.requirements.edgeHz[1] = v; },
         0.5e3},
        {"checkPassDb", InputField::CheckPassLoss, [](DesignRequest& r, double v) { r.analysis.checkPassDb = v; },
         -100},
        {"checkStopDb", InputField::CheckStopLoss, [](DesignRequest& r, double v) { r.analysis.checkStopDb = v; },
         0},
        {"inductor tolerance", InputField::Tolerances,
         [](DesignRequest& r, double v) { r.analysis.tolerances = filter::Tolerances{v, 5, 1}; }, 100},
        {"resistor tolerance", InputField::Tolerances,
         [](DesignRequest& r, double v) { r.analysis.tolerances = filter::Tolerances{5, 5, v}; }, -0.1}};
    own.insert(own.begin(), common.begin(), common.end());
    return own;
}

class RequestNumbers : public ::testing::TestWithParam<RequestKind> {};

TEST_P(RequestNumbers, EveryNumberIsRefusedByItsFieldWhenNaNInfiniteOrOutOfRange) {
    const DesignRequest good = GetParam().request();
    ASSERT_FALSE(checkRequest(good)) << checkRequest(good)->allowed;
    for (const NumberField& number : GetParam().fields) {
        for (const double bad : {kNaN, kInfinity, -kInfinity, number.outOfRange}) {
            DesignRequest request = good;
            number.set(request, bad);
            const auto problem = checkRequest(request);
            ASSERT_TRUE(problem) << number.name << " = " << bad;
            EXPECT_EQ(problem->field, number.field) << number.name << " = " << bad << ": " << problem->allowed;
            EXPECT_FALSE(problem->allowed.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCircuit, RequestNumbers,
    ::testing::Values(
        RequestKind{"Ladder", ladderRequest,
                    withCommonFields({{"sourceOhm", InputField::Source,
                                       [](DesignRequest& r, double v) { r.inputs.options.passive.sourceOhm = v; },
                                       1e4}})},
        RequestKind{"CoupledResonators", coupledRequest,
                    withCommonFields({{"edgeHz[3]", InputField::Edges,
                                       [](DesignRequest& r, double v) { r.inputs.requirements.edgeHz[3] = v; }, 2e9},
                                      {"resonatorHenry", InputField::ResonatorInductance,
                                       [](DesignRequest& r, double v) { r.inputs.options.passive.resonatorHenry = v; },
                                       1.5e3}})},
        RequestKind{"SallenKeyChain", chainRequest,
                    withCommonFields(
                        {{"sectionValue[0]", InputField::Value,
                          [](DesignRequest& r, double v) { r.inputs.options.active.sectionValue[0] = v; }, 0.02},
                         {"sectionValue[2]", InputField::SectionValues,
                          [](DesignRequest& r, double v) { r.inputs.options.active.sectionValue[2] = v; }, 1e-13},
                         {"gain", InputField::Gain,
                          [](DesignRequest& r, double v) { r.inputs.options.active.gain = v; }, 1e4}})},
        RequestKind{"Cascade", cascadeRequest,
                    withCommonFields(
                        {{"edgeHz[3]", InputField::Edges,
                          [](DesignRequest& r, double v) { r.inputs.requirements.edgeHz[3] = v; }, 1e6},
                         {"capacitorFarad", InputField::Capacitor,
                          [](DesignRequest& r, double v) { r.cascade.capacitorFarad = v; }, 10e-3},
                         {"gbwHz", InputField::GainBandwidth, [](DesignRequest& r, double v) { r.cascade.gbwHz = v; },
                          0},
                         {"slewVoltsPerSecond", InputField::SlewRate,
                          [](DesignRequest& r, double v) { r.cascade.slewVoltsPerSecond = v; }, 1e12}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct WholeCase {
    const char* name;
    DesignRequest (*request)();
    std::function<void(DesignRequest&)> change;
    InputField field;
};

TEST(RequestWholeNumbersAndAgreement, AreRefusedByTheFieldAtFault) {
    const std::vector<WholeCase> cases{
        {"ladder order above 20", ladderRequest, [](DesignRequest& r) { r.inputs.options.order = 21; },
         InputField::Order},
        {"chain order 1", chainRequest, [](DesignRequest& r) { r.inputs.options.order = 1; }, InputField::Order},
        {"chain order 7", chainRequest, [](DesignRequest& r) { r.inputs.options.order = 7; }, InputField::Order},
        {"cascade order 21", cascadeRequest, [](DesignRequest& r) { r.cascade.order = 21; }, InputField::Order},
        {"cascade order below 0", cascadeRequest, [](DesignRequest& r) { r.cascade.order = -1; },
         InputField::Order},
        {"trials 0", ladderRequest, [](DesignRequest& r) { r.analysis.trials = 0; }, InputField::Trials},
        {"trials beyond ten million", cascadeRequest, [](DesignRequest& r) { r.analysis.trials = 10'000'001; },
         InputField::Trials},
        {"stop-band loss above the pass band's", ladderRequest,
         [](DesignRequest& r) { r.inputs.requirements.stopAttenuationDb = -0.5; }, InputField::StopAttenuation},
        {"edges not increasing", cascadeRequest,
         [](DesignRequest& r) { r.inputs.requirements.edgeHz[2] = 1.5e3; }, InputField::Edges},
        {"checked stop-band loss above the checked pass band's", chainRequest,
         [](DesignRequest& r) {
             r.analysis.checkPassDb = -3;
             r.analysis.checkStopDb = -3;
         },
         InputField::CheckStopLoss},
        {"chain of an elliptic function", chainRequest,
         [](DesignRequest& r) { r.inputs.requirements.approximation = filter::Approximation::Elliptic; },
         InputField::Approximation},
        {"chain band-pass", chainRequest,
         [](DesignRequest& r) {
             r.inputs.requirements.response = filter::Response::BandPass;
             r.inputs.requirements.edgeHz = {1e3, 2e3, 3e3, 4e3};
         },
         InputField::Response},
        {"a chain's result in MHz", chainRequest, [](DesignRequest& r) { r.inputs.frequencyUnit = FrequencyUnit::MHz; },
         InputField::FrequencyUnit},
    };
    for (const WholeCase& c : cases) {
        DesignRequest request = c.request();
        c.change(request);
        const auto problem = checkRequest(request);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->field, c.field) << c.name << ": " << problem->allowed;
    }
}

TEST(RequestWholeNumbersAndAgreement, TheEdgeLimitIsTheCircuitsOwn) {
    DesignRequest ladder = ladderRequest();
    ladder.inputs.requirements.edgeHz = {100e6, 500e6};
    ladder.inputs.frequencyUnit = FrequencyUnit::MHz;
    EXPECT_FALSE(checkRequest(ladder));
    DesignRequest cascade = cascadeRequest();
    cascade.inputs.requirements.edgeHz = {100e3, 200e3, 300e3, 1.2e6};
    ASSERT_TRUE(checkRequest(cascade));
    EXPECT_EQ(checkRequest(cascade)->field, InputField::Edges);
}

}  // namespace
}  // namespace varnel::record
