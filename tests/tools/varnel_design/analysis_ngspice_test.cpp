// The library's response against ngspice's AC analysis of the netlist that
// varnel-design exports, with the exact values, with standard values
// (--spice then gives the standard values) and with lossy parts (--spice
// then writes their resistors, and the constant-Q losses as sources that
// follow the analysis frequency): at a dozen frequencies from below the
// lowest edge to above the highest, to 0.001 dB.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "record/design_record.h"
#include "varnel/filter/analysis.h"
#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrequencyCount = 12;
constexpr double kAgreementDb = 0.001;

struct AgreementCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* series;  // "" for the exact values
    std::vector<std::string> lossy{};  // --q and --esr, none for lossless parts
    filter::PartQuality parts{};       // the same as the library takes it
};

void PrintTo(const AgreementCase& agreement, std::ostream* out) { *out << agreement.name; }

// "a0", "a1", ...: the name under which ngspice prints frequency k.
std::string measureName(std::size_t k) {
    std::string name(1, 'a');
    name += std::to_string(k);
    return name;
}

// The netlist's circuit with its sweep and its analyses replaced by an AC
// analysis at each frequency alone, printed as a1 = ..., a2 = ...
std::string pointwiseNetlist(const std::string& netlist, const std::vector<double>& hz) {
    std::istringstream lines(netlist);
    std::ostringstream out;
    bool inControl = false;
    for (std::string line; std::getline(lines, line);) {
        inControl = inControl ? !line.starts_with(".endc") : line.starts_with(".control");
        if (!inControl && !line.starts_with(".ac") && !line.starts_with(".end")) out << line << "\n";
    }
    out << ".control\nset numdgt=15\n";
    for (std::size_t k = 0; k < hz.size(); ++k) {
        char frequency[40];
        std::snprintf(frequency, sizeof frequency, "%.17g", hz[k]);
        out << "ac lin 1 " << frequency << " " << frequency << "\nlet " << measureName(k) << " = db(v(out))\nprint "
            << measureName(k) << "\n";
    }
    out << ".endc\n.end\n";
    return out.str();
}

// The design of the record, to standard values when a series is named.
filter::Design designOfRecord(const fs::path& record, const std::string& series) {
    const auto inputs = std::get<record::DesignInputs>(record::inputsOfRecordText(testing::fileText(record)));
    filter::Design design = filter::design(inputs.requirements, inputs.options);
    if (series.empty()) return design;
    std::visit(
        [&](auto& circuit) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(circuit)>, filter::NoSolution>)
                design.result = filter::roundToSeries(circuit, *filter::parseSeriesByKind(series));
        },
        design.result);
    return design;
}

// The netlist's gains in dB: a ladder's transducer gain (with the parts'
// losses when `lossy` is given), a chain's gain relative to its largest gain
// in the pass band (its check's reference).
std::vector<double> libraryGainsDb(const filter::Design& design, const std::vector<double>& hz,
                                   const filter::PartQuality* lossy = nullptr) {
    std::vector<filter::ResponsePoint> points;
    double referenceLossDb = 0;
    if (lossy) {
        points = filter::response(filter::withLosses(std::get<filter::Ladder>(design.result), design.requirements, *lossy),
                                  hz);
    } else if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) {
        points = filter::response(*ladder, hz);
    } else {
        const auto& chain = std::get<filter::SallenKeyChain>(design.result);
        points = filter::response(chain, hz);
        referenceLossDb = filter::checkScheme(chain, design.requirements).referenceLossDb;
    }
    std::vector<double> gains;
    for (const auto& point : points) gains.push_back(referenceLossDb - point.attenuationDb);
    return gains;
}

class NgspiceAgreement : public ::testing::TestWithParam<AgreementCase> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-ngspice"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_P(NgspiceAgreement, AttenuationAtADozenFrequencies) {
    auto arguments = GetParam().arguments;
    for (const char* output : {"--spice", "filter.cir", "--json", "record.json"}) arguments.push_back(output);
    if (*GetParam().series != '\0') {
        arguments.push_back("--series");
        arguments.push_back(GetParam().series);
    }
    arguments.insert(arguments.end(), GetParam().lossy.begin(), GetParam().lossy.end());
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const filter::Design design = designOfRecord(directory_ / "record.json", GetParam().series);
    const auto& edges = design.requirements.edgeHz;
    const double highest = edges[static_cast<std::size_t>(record::edgeCount(design.requirements.response) - 1)];
    const auto hz = filter::logSpacedHz(edges[0] / 2, highest * 2, kFrequencyCount);
    std::ofstream(directory_ / "pointwise.cir") << pointwiseNetlist(testing::fileText(directory_ / "filter.cir"), hz);
    const auto simulated = testing::ngspiceMeasures(directory_ / "pointwise.cir");
    ASSERT_EQ(simulated.size(), hz.size()) << "ngspice failed on " << (directory_ / "pointwise.cir");
    const auto computed = libraryGainsDb(design, hz, GetParam().lossy.empty() ? nullptr : &GetParam().parts);
    for (std::size_t k = 0; k < hz.size(); ++k)
        EXPECT_NEAR(computed[k], simulated.at(measureName(k)), kAgreementDb) << "at " << hz[k] << " Hz";
}

// The netlist as written, run by ngspice -b: its gain at every band edge is
// the design's there, however steep the edge.
TEST_P(NgspiceAgreement, NetlistPrintsTheExactGainAtEveryEdge) {
    auto arguments = GetParam().arguments;
    for (const char* output : {"--spice", "filter.cir", "--json", "record.json"}) arguments.push_back(output);
    if (*GetParam().series != '\0') {
        arguments.push_back("--series");
        arguments.push_back(GetParam().series);
    }
    arguments.insert(arguments.end(), GetParam().lossy.begin(), GetParam().lossy.end());
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const filter::Design design = designOfRecord(directory_ / "record.json", GetParam().series);
    const auto count = static_cast<std::size_t>(record::edgeCount(design.requirements.response));
    const std::vector<double> edges(design.requirements.edgeHz.begin(), design.requirements.edgeHz.begin() + count);
    const auto computed = libraryGainsDb(design, edges, GetParam().lossy.empty() ? nullptr : &GetParam().parts);
    const auto measured = testing::ngspiceMeasures(directory_ / "filter.cir");
    for (std::size_t k = 0; k < count; ++k) {
        const std::string name = "att_f" + std::to_string(k + 1);
        ASSERT_TRUE(measured.contains(name)) << name;
        EXPECT_NEAR(measured.at(name), computed[k], kAgreementDb) << name;
    }
}

const std::vector<std::string> kBandPass{"--response", "bandpass", "--edges", "800k,950k,1050k,1250k",
                                         "--pass-db", "-0.5", "--stop-db", "-60", "--order", "10"};
const std::vector<std::string> kBandReject{"--response", "bandreject", "--approximation", "butterworth",
                                           "--ladder", "pi", "--edges", "1k,1.8k,2.2k,4k"};
const std::vector<std::string> kActiveLowPass{"--filter", "active", "--edges", "1k,2.5k", "--pass-db", "-0.5",
                                              "--stop-db", "-50", "--order", "6", "--equal", "r", "--value", "10k"};
const std::vector<std::string> kActiveHighPass{"--filter", "active", "--topology", "sallen-key-chain", "--response",
                                               "highpass", "--approximation",
                                               "butterworth", "--edges", "300,1k"};

INSTANTIATE_TEST_SUITE_P(
    ResponseAnalysis, NgspiceAgreement,
    ::testing::Values(AgreementCase{"ChebyshevLowPassT", {"--edges", "1k,2k"}, ""},
                      AgreementCase{"ChebyshevLowPassTOnE24", {"--edges", "1k,2k"}, "E24"},
                      AgreementCase{"ButterworthHighPassPiOnE12",
                                    {"--response", "highpass", "--approximation", "butterworth", "--ladder", "pi",
                                     "--edges", "1k,3k"},
                                    "E12"},
                      AgreementCase{"TenthOrderBandPass", kBandPass, ""},
                      AgreementCase{"TenthOrderBandPassOnE96", kBandPass, "E96"},
                      AgreementCase{"BandRejectPi", kBandReject, ""},
                      AgreementCase{"BandRejectPiOnE24", kBandReject, "E24"},
                      AgreementCase{"ActiveLowPass", kActiveLowPass, ""},
                      AgreementCase{"ActiveLowPassOnE24", kActiveLowPass, "E24"},
                      AgreementCase{"ActiveLowPassOnE96ResistorsAndE12Capacitors", kActiveLowPass, "R=E96,C=E12"},
                      AgreementCase{"ActiveHighPassOnE6", kActiveHighPass, "E6"},
                      AgreementCase{"SteepTenthOrderBandPass",
                                    {"--response", "bandpass", "--edges", "1k,1.9k,2k,3k", "--order", "10"},
                                    ""},
                      AgreementCase{"NarrowBandPassOnE192",
                                    {"--response", "bandpass", "--pass-db", "-4.184", "--stop-db", "-95.1121",
                                     "--edges", "814.607,2651.91,2812.7,2938.99", "--ladder", "pi"},
                                    "E192"},
                      AgreementCase{"EvenOrderActiveChebyshev",
                                    {"--filter", "active", "--edges", "1k,3k", "--pass-db", "-0.5", "--order", "4",
                                     "--equal", "r", "--value", "10k"},
                                    ""},
                      AgreementCase{"ActiveLowPassWithGainResistors",
                                    {"--filter", "active", "--edges", "1k,2k", "--gain", "2.5"},
                                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

filter::PartQuality partQuality(std::optional<double> inductorQ, std::optional<double> capacitorQ,
                                std::optional<double> fixedAtHz = {}, double inductorOhm = 0,
                                double capacitorOhm = 0) {
    filter::PartQuality quality{inductorQ, capacitorQ, fixedAtHz};
    quality.inductorSeriesOhm = inductorOhm;
    quality.capacitorSeriesOhm = capacitorOhm;
    return quality;
}

// Lossy parts: constant Q, Q fixed at a frequency, fixed series resistances,
// and arms of two resonators joined in series (the elliptic band-pass) and
// in parallel (the inverse Chebyshev band-reject).
INSTANTIATE_TEST_SUITE_P(
    LossyParts, NgspiceAgreement,
    ::testing::Values(
        AgreementCase{"LowPassWithConstantQInductorsOnE24", {"--edges", "1k,2k"}, "E24", {"--q", "L=50"},
                      partQuality(50.0, {})},
        AgreementCase{"BandPassWithConstantQParts", kBandPass, "", {"--q", "L=80,C=500"}, partQuality(80.0, 500.0)},
        AgreementCase{"BandPassWithQFixedAtFrequency", kBandPass, "", {"--q", "L=80,C=500@1.1M"},
                      partQuality(80.0, 500.0, 1.1e6)},
        AgreementCase{"HighPassPiWithQAndSeriesResistancesOnE12",
                      {"--response", "highpass", "--approximation", "butterworth", "--ladder", "pi", "--edges",
                       "1k,3k"},
                      "E12",
                      {"--q", "L=40,C=300", "--esr", "L=2.5,C=500m"},
                      partQuality(40.0, 300.0, {}, 2.5, 0.5)},
        AgreementCase{"LowPassWithSeriesResistancesAlone", {"--edges", "1k,2k"}, "", {"--esr", "L=3ohm,C=0.2"},
                      partQuality({}, {}, {}, 3, 0.2)},
        AgreementCase{"EllipticBandPassWithJoinedLossyResonators",
                      {"--approximation", "elliptic", "--response", "bandpass", "--pass-db", "-0.5", "--stop-db",
                       "-50", "--edges", "8k,9k,11k,12.5k"},
                      "",
                      {"--q", "L=100,C=1000", "--esr", "L=0.5,C=20m"},
                      partQuality(100.0, 1000.0, {}, 0.5, 0.02)},
        AgreementCase{"InverseChebyshevBandRejectWithJoinedLossyResonators",
                      {"--approximation", "inverse-chebyshev", "--response", "bandreject", "--ladder", "pi",
                       "--order", "4", "--stop-db", "-40", "--edges", "1k,1.8k,2.2k,4k"},
                      "E24",
                      {"--q", "L=60,C=400@2k", "--esr", "C=0.1"},
                      partQuality(60.0, 400.0, 2e3, 0, 0.1)}),
    [](const auto& info) { return std::string(info.param.name); });

struct SchemeCase {
    const char* name;
    std::vector<std::string> arguments;
    double passDb;
    double stopDb;
    bool highPass = false;
};

void PrintTo(const SchemeCase& scheme, std::ostream* out) { *out << scheme.name; }

class ActiveSchemes : public ::testing::TestWithParam<SchemeCase> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-active-defaults"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

// An active request that chooses no parts designs, and ngspice finds its
// netlist (op amps with gain resistors where A > 1) meeting the scheme at
// the band edges.
TEST_P(ActiveSchemes, DesignAndMeetTheSchemeInNgspice) {
    const auto& scheme = GetParam();
    auto arguments = scheme.arguments;
    for (const char* option : {"--filter", "active", "--spice", "filter.cir"}) arguments.push_back(option);
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto measured = testing::ngspiceMeasures(directory_ / "filter.cir");
    ASSERT_TRUE(measured.contains("att_f1") && measured.contains("att_f2"))
        << testing::fileText(directory_ / "filter.cir");
    const double pass = measured.at(scheme.highPass ? "att_f2" : "att_f1");
    const double stop = measured.at(scheme.highPass ? "att_f1" : "att_f2");
    EXPECT_GE(pass, scheme.passDb - 1e-4);
    EXPECT_LE(stop, scheme.stopDb);
}

INSTANTIATE_TEST_SUITE_P(
    ResponseAnalysis, ActiveSchemes,
    ::testing::Values(SchemeCase{"ChebyshevLowPass", {"--edges", "1k,2k"}, -1, -40},
                      SchemeCase{"ChebyshevHighPass",
                                 {"--response", "highpass", "--pass-db", "-0.5", "--stop-db", "-30", "--edges",
                                  "1k,2k"},
                                 -0.5, -30, true},
                      SchemeCase{"ButterworthLowPassOfSecondOrder",
                                 {"--approximation", "butterworth", "--pass-db", "-3", "--stop-db", "-12",
                                  "--edges", "1k,2k"},
                                 -3, -12},
                      SchemeCase{"ButterworthHighPassOfThirdOrder",
                                 {"--approximation", "butterworth", "--response", "highpass", "--stop-db", "-20",
                                  "--edges", "300,1k"},
                                 -1, -20, true},
                      SchemeCase{"ChebyshevLowPassOfSixthOrderWithGain",
                                 {"--pass-db", "-0.5", "--stop-db", "-50", "--edges", "1k,2.5k", "--gain", "2.5"},
                                 -0.5, -50}),
    [](const auto& info) { return std::string(info.param.name); });

// Every family beyond designer's: responses, T and Pi, odd and even orders.
const std::vector<AgreementCase> kFamilyCases{
    {"EllipticLowPassT", {"--approximation", "elliptic", "--pass-db", "-0.5", "--stop-db", "-60", "--edges", "1k,1.3k"}, ""},
    {"EllipticLowPassPiEven",
     {"--approximation", "elliptic", "--ladder", "pi", "--order", "8", "--pass-db", "-0.5", "--stop-db", "-60",
      "--edges", "1k,1.3k"},
     ""},
    {"EllipticHighPassOnE24",
     {"--approximation", "elliptic", "--response", "highpass", "--edges", "2k,3k", "--stop-db", "-50"},
     "E24"},
    {"EllipticBandPassPi",
     {"--approximation", "elliptic", "--response", "bandpass", "--ladder", "pi", "--pass-db", "-0.5", "--stop-db",
      "-60", "--edges", "8k,9k,11k,12.5k"},
     ""},
    {"EllipticBandRejectT",
     {"--approximation", "elliptic", "--response", "bandreject", "--edges", "1k,1.8k,2.2k,4k", "--stop-db", "-50"},
     ""},
    {"InverseChebyshevLowPassPi",
     {"--approximation", "inverse-chebyshev", "--ladder", "pi", "--edges", "1k,1.75k", "--pass-db", "-0.5",
      "--stop-db", "-50"},
     ""},
    {"InverseChebyshevBandPassEven",
     {"--approximation", "inverse-chebyshev", "--response", "bandpass", "--order", "6", "--edges",
      "800k,950k,1050k,1250k"},
     ""},
    {"BesselLowPass", {"--approximation", "bessel", "--pass-db", "-3", "--stop-db", "-30", "--edges", "1k,4k"}, ""},
    {"LegendreBandRejectPi",
     {"--approximation", "legendre", "--response", "bandreject", "--ladder", "pi", "--edges", "1k,1.8k,2.2k,4k"},
     ""}};

INSTANTIATE_TEST_SUITE_P(Families, NgspiceAgreement, ::testing::ValuesIn(kFamilyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ngspice shows the notches where the library puts the transmission zeros.
class NgspiceNotches : public NgspiceAgreement {};

TEST_P(NgspiceNotches, SitAtTheTransmissionZeros) {
    auto arguments = GetParam().arguments;
    for (const char* output : {"--spice", "filter.cir", "--json", "record.json"}) arguments.push_back(output);
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const filter::Design design = designOfRecord(directory_ / "record.json", "");
    const auto zeros = filter::transmissionZerosHz(design.function, design.requirements.response, design.estimate);
    ASSERT_FALSE(zeros.empty());
    std::vector<double> hz;
    for (const double zero : zeros) hz.push_back(zero * (1 + 1e-7));
    std::ofstream(directory_ / "pointwise.cir") << pointwiseNetlist(testing::fileText(directory_ / "filter.cir"), hz);
    const auto simulated = testing::ngspiceMeasures(directory_ / "pointwise.cir");
    ASSERT_EQ(simulated.size(), hz.size()) << "ngspice failed on " << (directory_ / "pointwise.cir");
    const double stopDb = design.requirements.stopAttenuationDb;
    for (std::size_t k = 0; k < hz.size(); ++k) EXPECT_LT(simulated.at(measureName(k)), stopDb - 30) << hz[k];
}

// The families with notches: the cases before Bessel and Legendre.
INSTANTIATE_TEST_SUITE_P(Families, NgspiceNotches,
                         ::testing::ValuesIn(std::vector<AgreementCase>(kFamilyCases.begin(), kFamilyCases.end() - 2)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
