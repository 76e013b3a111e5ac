// Records that no program wrote: NaN, infinities and numbers out of range in
// every numeric field of every kind of record (ladder, coupled resonators, Sallen-Key chain,
// cascade) are refused by the one reader, in one line naming the field.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "varnel/filter/active/active_cascade.h"
#include "record/cascade_record.h"
#include "record/design_record.h"

namespace varnel::record {
namespace {

using nlohmann::json;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

json ladderRecord() {
    DesignInputs inputs;
    inputs.requirements.response = filter::Response::BandPass;
    inputs.requirements.edgeHz = {1e3, 2e3, 3e3, 5e3};
    return recordOf(inputs, filter::design(inputs.requirements, inputs.options));
}

json coupledRecord() {
    DesignInputs inputs;
    inputs.requirements.response = filter::Response::BandPass;
    inputs.requirements.passAttenuationDb = -0.1;
    inputs.requirements.stopAttenuationDb = -30;
    inputs.requirements.edgeHz = {10.583e6, 10.6466e6, 10.7536e6, 10.8183e6};
    inputs.frequencyUnit = FrequencyUnit::MHz;
    inputs.options.passive.coupling = filter::Coupling::TopCapacitor;
    inputs.options.passive.resonatorHenry = 1e-6;
    return recordOf(inputs, filter::design(inputs.requirements, inputs.options));
}

json chainRecord() {
    DesignInputs inputs;
    inputs.requirements.kind = filter::FilterKind::Active;
    inputs.requirements.edgeHz = {1e3, 3e3};
    inputs.frequencyUnit = FrequencyUnit::Hz;
    inputs.options.order = 4;
    return recordOf(inputs, filter::design(inputs.requirements, inputs.options));
}

json cascadeRecord() {
    filter::Requirements requirements;
    requirements.kind = filter::FilterKind::Active;
    requirements.edgeHz = {1e3, 2e3};
    const auto estimate = filter::estimateOrder(requirements);
    filter::CascadeOptions options;
    options.gbwHz = 1e6;
    options.slewVoltsPerSecond = 0.5e6;
    return cascadeRecordOf(filter::designCascade(requirements, estimate, 4, options), estimate, 4);
}

std::string problemOf(const json& record) {
    if (isCascadeRecord(record)) {
        const auto read = cascadeOfRecord(record);
        return std::holds_alternative<RecordProblem>(read) ? std::get<RecordProblem>(read).reason : "";
    }
    const auto read = inputsOfRecord(record);
    return std::holds_alternative<RecordProblem>(read) ? std::get<RecordProblem>(read).reason : "";
}

struct Field {
    const char* pointer;  // where in the record, as a JSON pointer
    const char* named;    // the field the refusal must name
    double outOfRange;
};

struct RecordKind {
    const char* name;
    json (*record)();
    std::vector<Field> fields;
};

void PrintTo(const RecordKind& kind, std::ostream* out) { *out << kind.name; }

class HostileRecord : public ::testing::TestWithParam<RecordKind> {};

TEST_P(HostileRecord, EveryNumericFieldRefusesNaNInfinitiesAndNumbersOutOfRange) {
    const json good = GetParam().record();
    ASSERT_EQ(problemOf(good), "");
    for (const Field& field : GetParam().fields) {
        for (const double bad : {kNaN, kInfinity, -kInfinity, field.outOfRange}) {
            json record = good;
            ASSERT_TRUE(record.contains(json::json_pointer(field.pointer))) << field.pointer;
            record[json::json_pointer(field.pointer)] = bad;
            const std::string problem = problemOf(record);
            EXPECT_NE(problem.find(field.named), std::string::npos)
                << field.pointer << " = " << bad << ": \"" << problem << "\"";
            EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HostileRecord,
    ::testing::Values(
        RecordKind{"Ladder",
                   ladderRecord,
                   {{"/requirements/passAttenuationDb", "requirements.passAttenuationDb", 3},
                    {"/requirements/stopAttenuationDb", "requirements.stopAttenuationDb", -300},
                    {"/requirements/edgesHz/0", "requirements.edgesHz", -1e3},
                    {"/requirements/edgesHz/3", "requirements.edgesHz", 2e9},
                    {"/choices/order", "choices.order", 1e300},
                    {"/choices/sourceOhm", "choices.sourceOhm", 1e5}}},
        RecordKind{"CoupledResonators",
                   coupledRecord,
                   {{"/requirements/edgesHz/2", "requirements.edgesHz", 10e6},
                    {"/choices/sourceOhm", "choices.sourceOhm", 0},
                    {"/choices/resonatorHenry", "choices.resonatorHenry", 2e3}}},
        RecordKind{"SallenKeyChain",
                   chainRecord,
                   {{"/requirements/passAttenuationDb", "requirements.passAttenuationDb", -200},
                    {"/requirements/edgesHz/1", "requirements.edgesHz", 2e6},
                    {"/choices/order", "choices.order", 7},
                    {"/choices/sectionValues/0", "choices.sectionValues", 1},
                    {"/choices/sectionValues/1", "choices.sectionValues", -1},
                    {"/choices/gain", "choices.gain", 1e5}}},
        RecordKind{"Cascade",
                   cascadeRecord,
                   {{"/passDb", "passDb", 0},
                    {"/stopDb", "stopDb", -0.5},
                    {"/edgesHz/0", "edgesHz", 0},
                    {"/edgesHz/1", "edgesHz", 5e6},
                    {"/order", "order", 21},
                    {"/gbwHz", "gbwHz", 1e13},
                    {"/slewVoltsPerSecond", "slewVoltsPerSecond", -1},
                    {"/referenceGain", "referenceGain", -1},
                    {"/sections/0/f0Hz", "sections[0].f0Hz", -1},
                    {"/sections/0/q", "sections[0].q", 0},
                    {"/sections/0/notchHz", "sections[0].notchHz", -1},
                    {"/sections/1/gain", "sections[1].gain", 0},
                    {"/sections/1/parts/2/value", "sections[1].parts[2].value", -4.7e-9}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileRecordText, OrderChosenOfAnotherTypeIsRefusedByName) {
    json record = ladderRecord();
    record["choices"]["orderChosen"] = "yes";
    EXPECT_EQ(problemOf(record), "field choices.orderChosen must be true or false");
}

}  // namespace
}  // namespace varnel::record
