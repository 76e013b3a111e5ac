// varnel-design as a user meets it: --help, a mistake on the command line,
// a design that cannot be made, a record that is no record, and an output
// that cannot be written. Every refusal is one line on standard error and
// leaves the folder as it was.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-command-line"); }
    void TearDown() override { fs::remove_all(directory_); }

    void write(const std::string& name, const std::string& text) { std::ofstream(directory_ / name) << text; }

    fs::path directory_;
};

TEST_F(CommandLine, HelpListsEveryOptionAndNamesTheManualPage) {
    const auto run = testing::runDesignTool({"--help"}, directory_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* option : {"--filter", "--approximation", "--response", "--pass-db", "--stop-db", "--edges",
                               "--order", "--source", "--ladder", "--equal", "--value", "--section-values", "--gain",
                               "--json", "--spice", "--parts", "--from"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(run.out.ends_with("See varnel-design(1).\n")) << run.out;
    // The limits that hold: --value is also the common value of the later sections.
    EXPECT_NE(run.out.find("0.9 pF < C < 10 mF, 0.9 ohm < R < 10 Gohm"), std::string::npos) << run.out;
}

TEST_F(CommandLine, WithoutOutputOptionsReportsOnStandardOutput) {
    const auto run = testing::runDesignTool({"--edges", "1k,2k"}, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Passive Chebyshev low-pass filter, T ladder\n")) << run.out;
    // The classic 1 dB ladder of order 5 at 50 ohm and 1 kHz: g1 = 2.1349 of
    // the tables, L1 = g1 50 / (2 pi 1000) = 16.989 mH.
    EXPECT_NE(run.out.find("  L1   = 16.98885 mH      series arm\n"), std::string::npos) << run.out;
    EXPECT_TRUE(testing::entriesOf(directory_).empty());
}

TEST_F(CommandLine, AnOutputGoesToStandardOutputBesideFiles) {
    const auto run = testing::runDesignTool({"--edges", "1k,2k", "--spice", "-", "--json", "d.json"}, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("VARNEL Chebyshev lowpass of order 5")) << run.out;
    EXPECT_EQ(testing::entriesOf(directory_), std::vector<std::string>{"d.json"});
}

// Both pictures come from one drawing; the PNG on standard output is written
// after the picture file, and is the same as the PNG made alone.
TEST_F(CommandLine, PictureOnStandardOutputBesideThePictureFileIsTheSameAsAlone) {
    const auto alone = testing::runDesignTool({"--edges", "1k,2k", "--picture", "alone.png"}, directory_);
    ASSERT_EQ(alone.status, 0) << alone.err;
    const auto after = testing::runDesignTool({"--edges", "1k,2k", "--picture", "-", "--obr", "A.OBR"}, directory_);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_TRUE(after.out == testing::fileText(directory_ / "alone.png"));
    EXPECT_EQ(testing::fileText(directory_ / "A.OBR").size(), 401u * 81u);
}

// A device or a named pipe cannot be replaced by a renamed file: the output
// goes into it as it is.
TEST_F(CommandLine, AnOutputIntoADeviceOrANamedPipeGoesIntoIt) {
    auto run = testing::runDesignTool({"--edges", "1k,2k", "--json", "/dev/null"}, directory_);
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat device {};
    ASSERT_EQ(::stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "/dev/null must stay a device";

    const auto pipe = directory_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    run = testing::runDesignTool({"--edges", "1k,2k", "--parts", "pipe"}, directory_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnel-design: --parts pipe: nobody reads from it\n");
    std::string received;
    std::thread reader([&] { received = testing::fileText(pipe); });
    // The reader opens the pipe before the program writes into it.
    while (run = testing::runDesignTool({"--edges", "1k,2k", "--parts", "pipe"}, directory_), run.status != 0)
        ASSERT_EQ(run.err, "varnel-design: --parts pipe: nobody reads from it\n");
    reader.join();
    EXPECT_TRUE(received.starts_with("designator,value,unit,role\r\nL1,")) << received;
    EXPECT_EQ(testing::entriesOf(directory_), std::vector<std::string>{"pipe"});
}

// A = 1 + RF / RG: at A = 2.5 and RG = 10 kohm, RF = 15 kohm in each of
// the two op amps of order 5.
TEST_F(CommandLine, GainResistorsAreListedWhereverThePartsAre) {
    const auto made = testing::runDesignTool(
        {"--filter", "active", "--edges", "1k,2k", "--gain", "2.5", "--parts", "p.csv", "--json", "r.json"},
        directory_);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string parts = testing::fileText(directory_ / "p.csv");
    for (const char* row : {"RF1,15000,ohm,\"section 1, op amp feedback (gain)\"\r\n",
                            "RG1,10000,ohm,\"section 1, op amp inverting input to ground (gain)\"\r\n",
                            "RF2,15000,ohm,", "RG2,10000,ohm,"})
        EXPECT_NE(parts.find(row), std::string::npos) << row << parts;
    const auto record = testing::readJson(directory_ / "r.json");
    ASSERT_EQ(record.at("gainResistors").size(), 4u);
    EXPECT_EQ(record.at("gainResistors")[0].at("designator"), "RF1");
    EXPECT_EQ(record.at("gainResistors")[0].at("value"), 15000.0);
    EXPECT_EQ(record.at("gainResistors")[1].at("placement"), "ground");
    const auto report = testing::runDesignTool({"--filter", "active", "--edges", "1k,2k", "--gain", "2.5"}, directory_);
    EXPECT_NE(report.out.find("A = 1 + RF/RG with RG chosen 10 k\u03a9:\n  RF1  = 15.00000 k\u03a9"), std::string::npos)
        << report.out;
}

// Element values beyond what can be bought are designed, with a warning.
TEST_F(CommandLine, ValuesBeyondWhatCanBeBoughtAreWarnedOf) {
    const auto run = testing::runDesignTool({"--edges", "0.001,0.002"}, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Warning: L3 = 23.88 kH is outside the values one can buy (1 pH to 1 kH)\n"),
              std::string::npos)
        << run.out;
    const auto quiet = testing::runDesignTool({"--edges", "0.001,0.002", "--spice", "f.cir"}, directory_);
    EXPECT_NE(quiet.err.find("varnel-design: Warning: L3 = 23.88 kH"), std::string::npos) << quiet.err;
}

// The poles of a second-order Butterworth low-pass 3.0103 dB down at 10 kHz
// are at 10 kHz, where a 10 V peak sine slews at 2 pi x 10 kHz x 10 V =
// 0.6283 V/us; 0.6 V/us reach 0.6 / (2 pi x 10 V) = 9.549 kHz.
TEST_F(CommandLine, CascadeReportWarnsOfASlowSlewRate) {
    const auto run = testing::runDesignTool({"--filter", "active", "--approximation", "butterworth", "--pass-db",
                                             "-3.0103", "--order", "2", "--edges", "10k,100k", "--slew", "0.6V/us"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Warning: section 1: the op-amp's slew rate 0.6 V/\u00b5s limits a 10 V peak output at "
                           "f0 to 9.549 kHz; it needs 0.6283 V/\u00b5s\n"),
              std::string::npos)
        << run.out;
    const auto fast = testing::runDesignTool({"--filter", "active", "--approximation", "butterworth", "--pass-db",
                                              "-3.0103", "--order", "2", "--edges", "10k,100k", "--slew", "0.7"},
                                             directory_);
    EXPECT_EQ(fast.out.find("Warning"), std::string::npos) << fast.out;
}

TEST_F(CommandLine, VersionNamesTheProgram) {
    const auto run = testing::runDesignTool({"--version"}, directory_);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("varnel-design 1.")) << run.out;
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;  // standard error, without "varnel-design: " and the line feed
    std::string record = "no record";  // the text of record.json in the folder
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class Refusals : public CommandLine, public ::testing::WithParamInterface<Refusal> {};

// Beside the refused run's own outputs, a netlist that must stay as it was.
TEST_P(Refusals, SayWhyInOneLineAndWriteNothing) {
    write("old.cir", "kept\n");
    write("record.json", GetParam().record);
    auto arguments = GetParam().arguments;
    for (const char* output : {"--spice", "old.cir"}) arguments.push_back(output);
    const auto run = testing::runDesignTool(arguments, directory_);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, "varnel-design: " + GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testing::entriesOf(directory_), (std::vector<std::string>{"old.cir", "record.json"}));
    EXPECT_EQ(testing::fileText(directory_ / "old.cir"), "kept\n");
}

const std::string kRecordStart = R"({"format": "varnel-design-record", "version": 1, )";
const std::string kPassiveRequirements =
    R"("requirements": {"filter": "passive", "approximation": "chebyshev", "response": "lowpass",
       "passAttenuationDb": -1, "stopAttenuationDb": -40, "edgesHz": [1000, 2000]}, )";
// A first-order cascade with the part named by the caller first.
std::string cascadeRecord(const std::string& firstPart) {
    return kRecordStart + R"("filter": "active cascade", "approximation": "Butterworth", "response": "lowpass",
        "passDb": -1.0, "stopDb": -40.0, "edgesHz": [1000.0, 2000.0], "order": 1, "estimatedOrder": 8,
        "gbwHz": 0.0, "slewVoltsPerSecond": 0.0, "referenceGain": 1.0, "sections": [{"topology": "buffered RC",
        "shape": "first-order low-pass", "f0Hz": 1965.2, "q": 0.0, "notchHz": 0.0, "gain": 1.0,
        "parts": [{"name": ")" + firstPart + R"(", "value": 11909.6, "unit": "ohm"},
                  {"name": "C1", "value": 6.8e-09, "unit": "F"}]}]})";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? "no such text" : text.replace(at, from.size(), to);
}

// The least record of a Sallen-Key chain: the design is made again from it.
const std::string kChainRecord = kRecordStart + R"("requirements": {"filter": "active", "approximation": "chebyshev",
    "response": "lowpass", "passAttenuationDb": -1, "stopAttenuationDb": -40, "edgesHz": [1000, 2000]},
    "choices": {"order": 5, "orderChosen": false, "frequencyUnit": "kHz", "equal": "resistors",
    "sectionValues": [10000, 10000], "gain": 1}})";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusals,
    ::testing::Values(
        Refusal{"NoEdges", {}, 2, "--edges: a lowpass filter needs 2 band edges in Hz, such as 1k,2k"},
        Refusal{"TwoEdgesForABandPass",
                {"--response", "bandpass", "--edges", "1k,2k"},
                2,
                "--edges: a bandpass filter needs 4 band edges in Hz, such as 1k,2k,3k,4k"},
        Refusal{"EdgesNotIncreasing",
                {"--edges", "2k,1k"},
                2,
                "--edges: allowed is 2 increasing frequencies above 0 and below 1 GHz"},
        Refusal{"ActiveEdgeAboveItsLimit",
                {"--filter", "active", "--edges", "1k,1MHz"},
                2,
                "--edges: allowed is 2 increasing frequencies above 0 and below 1 MHz"},
        Refusal{"EdgeThatIsNoNumber",
                {"--edges", "1k,2x"},
                2,
                "--edges: '1k,2x' is no number; write it like 1k,2k or 1kHz,2.5kHz"},
        Refusal{"UnknownFilterKind",
                {"--filter", "digital", "--edges", "1k,2k"},
                2,
                "--filter: allowed are passive|active, not 'digital'"},
        Refusal{"PassBandLossOfZero",
                {"--pass-db", "0", "--edges", "1k,2k"},
                2,
                "--pass-db: allowed is between -100 and 0 dB, both excluded"},
        Refusal{"StopBandLossSmallerThanThePassBandOne",
                {"--pass-db", "-3", "--stop-db", "-2", "--edges", "1k,2k"},
                2,
                "--stop-db: allowed is between -100 dB and the pass-band loss, both excluded"},
        Refusal{"StopBandLossAtItsLimit",
                {"--stop-db", "-100dB", "--edges", "1k,2k"},
                2,
                "--stop-db: allowed is between -100 dB and the pass-band loss, both excluded"},
        Refusal{"PassiveOrderAboveTwenty",
                {"--order", "21", "--edges", "1k,2k"},
                2,
                "--order: allowed is 1 to 20 for a passive filter"},
        Refusal{"ActiveOrderBelowTwo",
                {"--filter", "active", "--topology", "sallen-key-chain", "--order", "1", "--edges", "1k,2k"},
                2,
                "--order: allowed is 2 to 6 for an active filter"},
        Refusal{"OrderThatIsNoWholeNumber",
                {"--order", "2.5", "--edges", "1k,2k"},
                2,
                "--order: '2.5' is no order; allowed are 1..20 passive, 2..6 Sallen-Key chain, 1..20 active cascade"},
        Refusal{"ActiveBandPass",
                {"--filter", "active", "--topology", "sallen-key-chain", "--response", "bandpass", "--edges", "1k,2k,3k,4k"},
                2,
                "--response: allowed is lowpass or highpass for an active filter"},
        Refusal{"SourceImpedanceAtItsLimit",
                {"--source", "10k", "--edges", "1k,2k"},
                2,
                "--source: allowed is between 0 and 10000 ohm, both excluded"},
        Refusal{"PassiveChoiceForAnActiveFilter",
                {"--filter", "active", "--ladder", "pi", "--edges", "1k,2k"},
                2,
                "--ladder: only for a passive filter"},
        Refusal{"ActiveChoiceForAPassiveFilter",
                {"--gain", "2", "--edges", "1k,2k"},
                2,
                "--gain: only for an active filter"},
        Refusal{"ResistanceForEqualCapacitors",
                {"--filter", "active", "--equal", "c", "--value", "10kohm", "--edges", "1k,2k"},
                2,
                "--value: equal capacitors take farads, such as 10n or 4.7nF"},
        Refusal{"CommonValueTooLarge",
                {"--filter", "active", "--equal", "r", "--value", "10G", "--edges", "1k,2k"},
                2,
                "--value: allowed is above 0 and below 10 Gohm"},
        Refusal{"LaterSectionValueTooSmall",
                {"--filter", "active", "--equal", "c", "--section-values", "0.5p", "--edges", "1k,2k"},
                2,
                "--section-values: allowed are values above 0.9 pF and below 10 mF"},
        Refusal{"GainOfZero",
                {"--filter", "active", "--gain", "0", "--edges", "1k,2k"},
                2,
                "--gain: allowed is between 0 and 10000, both excluded"},
        Refusal{"TwoOutputsToStandardOutput",
                {"--edges", "1k,2k", "--json", "-", "--parts", "-"},
                2,
                "--parts: only one output can go to standard output (-)"},
        Refusal{"TwoOutputsToOneFile",
                {"--edges", "1k,2k", "--json", "./old.cir"},
                2,
                "--spice: old.cir is already the file of another output"},
        Refusal{"UnknownOption", {"--edges", "1k,2k", "--colour"}, 2, "--colour: no such option (see --help)"},
        Refusal{"MistypedOption",
                {"--edge", "1k,2k"},
                2,
                "--edge: no such option; did you mean --edges? (see --help)"},
        Refusal{"MistypedOptionWithItsValue",
                {"--edges", "1k,2k", "--ladder=pi", "--sorce=75"},
                2,
                "--sorce: no such option; did you mean --source? (see --help)"},
        // SI prefixes as SI writes them: 1mhz and 1MHZ could each mean milli
        // or mega; K is no prefix.
        Refusal{"MilliOrMegaInLowerCase",
                {"--edges", "1mhz,2mhz"},
                2,
                "--edges: '1mhz' is ambiguous: write 1mHz for milli or 1MHz (or 1megHz) for mega"},
        Refusal{"MilliOrMegaInUpperCase",
                {"--edges", "1k,2MHZ"},
                2,
                "--edges: '2MHZ' is ambiguous: write 2mHz for milli or 2MHz (or 2megHz) for mega"},
        Refusal{"KiloInUpperCase", {"--source", "2.2K", "--edges", "1k,2k"}, 2,
                "--source: '2.2K': SI prefixes are case-sensitive; write 2.2k"},
        Refusal{"NanoOhmsForEqualResistors",
                {"--filter", "active", "--equal", "r", "--value", "10n", "--edges", "1k,2k"},
                2,
                "--value: allowed is 0.9 ohm < R < 10 Gohm with equal resistors, not '10n'"},
        Refusal{"FaradsForTheEqualResistorsOfALowPass",
                {"--filter", "active", "--topology", "sallen-key-chain", "--value", "10n", "--edges", "1k,2k"},
                2,
                "--value: allowed is 0.9 ohm < R < 10 Gohm with equal resistors (chosen for this filter; --equal c "
                "takes farads), not '10n'"},
        Refusal{"PictureThatIsNoPng",
                {"--edges", "1k,2k", "--picture", "result.jpg"},
                2,
                "--picture: allowed is a file ending in .png (or - for standard output), not 'result.jpg'"},
        Refusal{"PaperWithoutAPdfPlot",
                {"--edges", "1k,2k", "--plot", "p.svg", "--paper", "letter"},
                2,
                "--paper: only with a --plot FILE.pdf or --sheet"},
        Refusal{"SheetThatIsNoPdf", {"--edges", "1k,2k", "--sheet", "s.png"}, 2,
                "--sheet: allowed is a file ending in .pdf, not 's.png'"},
        Refusal{"SheetOnThePlotsFile", {"--edges", "1k,2k", "--plot", "p.pdf", "--sheet", "./p.pdf"}, 2,
                "--sheet: ./p.pdf is given twice"},
        Refusal{"PlotTwiceToOneFile",
                {"--edges", "1k,2k", "--plot", "p.svg", "--plot", "./p.svg"},
                2,
                "--plot: ./p.svg is given twice"},
        Refusal{"DesignOptionBesideARecord",
                {"--from", "record.json", "--edges", "1k,2k"},
                2,
                "--from: the design comes from the record; leave out --edges"},
        // Equal capacitors at gain A reach Q = 1 / (2 sqrt(2 - A)) at most:
        // the 1 dB Chebyshev poles of order 5 have Q = 5.556 and 1.399, so
        // A = 2 - 1 / (4 5.556^2) = 1.992; Butterworth's of order 2 Q = 0.7071,
        // A = 1.5.
        Refusal{"ChebyshevLowPassOfEqualCapacitorsAtUnityGain",
                {"--filter", "active", "--equal", "c", "--edges", "1k,2k"},
                1,
                "no solution for chosen values: section 1 needs Q = 5.56, more than equal capacitors reach at gain 1; "
                "use --gain 2 or more, or --equal r"},
        Refusal{"ButterworthLowPassOfEqualCapacitorsAtUnityGain",
                {"--filter", "active", "--approximation", "butterworth", "--pass-db", "-3", "--stop-db", "-12",
                 "--equal", "c", "--edges", "1k,2k"},
                1,
                "no solution for chosen values: section 1 needs Q = 0.707, more than equal capacitors reach at gain "
                "1; use --gain 1.5 or more, or --equal r"},
        Refusal{"HighPassOfEqualResistorsAtTooLittleGain",
                {"--filter", "active", "--response", "highpass", "--equal", "r", "--gain", "1.2", "--edges", "1k,2k"},
                1,
                "no solution for chosen values: section 1 needs Q = 5.56, more than equal resistors reach at gain "
                "1.2; use --gain 2 or more, or --equal c"},
        // acosh(sqrt((10^4 - 1) / (10^0.1 - 1))) / acosh(1.02) = 29.9
        Refusal{"SchemeBeyondTheHighestOrder",
                {"--edges", "1k,1.02k"},
                1,
                "the scheme needs order 30, more than the 20 a passive filter offers; choose one with --order"},
        Refusal{"SchemeBeyondCounting",
                {"--edges", "1k,1.00000000000001k"},
                1,
                "no order up to the 20 a passive filter offers meets the scheme, nor any far beyond; choose one "
                "with --order"},
        Refusal{"BesselWithoutAStopEdgeItCanMeet",
                {"--approximation", "bessel", "--pass-db", "-3.01", "--edges", "1M,2M"},
                1,
                "no order up to the 20 a passive filter offers meets the scheme, nor any far beyond; choose one "
                "with --order"},
        Refusal{"ActiveDesignWithSingularEquations",
                {"--filter", "active", "--approximation", "butterworth", "--pass-db", "-3", "--order", "3", "--gain",
                 "3", "--edges", "1k,2k"},
                1,
                "No solution for chosen values (the section equations became singular). Try to change "
                "amplification (--gain) or values of elements (--value, --section-values)."},
        Refusal{"PictureOfAFamilyDesignerNeverDrew",
                {"--approximation", "elliptic", "--edges", "1k,1.3k", "--picture", "result.png"},
                2,
                "--picture: designer's result screen draws only Chebyshev and Butterworth filters"},
        Refusal{"ActiveElliptic",
                {"--filter", "active", "--topology", "sallen-key-chain", "--approximation", "elliptic", "--edges",
                 "1k,2k"},
                2,
                "--approximation: allowed is chebyshev or butterworth for an active filter"},
        Refusal{"InverseChebyshevWithoutPositiveLadder",
                {"--approximation", "inverse-chebyshev", "--order", "13", "--edges", "1k,2k"},
                1,
                "the inverse Chebyshev function of order 13 has no LC ladder with positive elements (element 13 is "
                "not positive); choose another order"},
        Refusal{"CascadeOrderAboveTwenty",
                {"--filter", "active", "--order", "21", "--edges", "1k,2k"},
                2,
                "--order: allowed is 1 to 20 for an active cascade"},
        // acosh(sqrt((10^4 - 1) / (10^0.1 - 1))) / acosh(1.001) = 133.5
        Refusal{"CascadeBeyondTheHighestOrder",
                {"--filter", "active", "--edges", "1k,1.001k"},
                1,
                "the scheme needs order 134, more than the 20 an active cascade offers; choose one with --order"},
        Refusal{"CascadeBesselWithoutAStopEdgeItCanMeet",
                {"--filter", "active", "--approximation", "bessel", "--edges", "1k,2k"},
                1,
                "no order up to the 20 an active cascade offers meets the scheme, nor any far beyond; choose one "
                "with --order"},
        Refusal{"GbwForTheChain",
                {"--filter", "active", "--equal", "r", "--gbw", "1M", "--edges", "1k,2k"},
                2,
                "--gbw: only for an active cascade, not the Sallen-Key chain"},
        Refusal{"SlewForTheChain",
                {"--filter", "active", "--topology", "sallen-key-chain", "--slew", "1", "--edges", "1k,2k"},
                2,
                "--slew: only for an active cascade, not the Sallen-Key chain"},
        Refusal{"SlewOfNothing",
                {"--filter", "active", "--slew", "0V/us", "--edges", "1k,2k"},
                2,
                "--slew: allowed is above 0 and below 1000000 V/\u00b5s"},
        Refusal{"CascadePicture",
                {"--filter", "active", "--edges", "1k,2k", "--picture", "p.png"},
                2,
                "--picture: designer's result screen shows the Sallen-Key chain only (--topology "
                "sallen-key-chain)"},
        Refusal{"CascadeLossyInductors",
                {"--filter", "active", "--edges", "1k,2k", "--q", "L=50,C=1000"},
                2,
                "--q: an active cascade has no inductors; only C=Q"},
        Refusal{"RecordThatIsNoJson", {"--from", "record.json"}, 1, "record.json: not JSON"},
        Refusal{"RecordOfAnotherFormat",
                {"--from", "record.json"},
                1,
                "record.json: field format must be \"varnel-design-record\"",
                R"({"format": "picture", "version": 1})"},
        Refusal{"RecordWithoutChoices",
                {"--from", "record.json"},
                1,
                "record.json: field choices must be present",
                kRecordStart + kPassiveRequirements + R"("order": 5})"},
        Refusal{"RecordWithTooFewEdges",
                {"--from", "record.json"},
                1,
                "record.json: field requirements.edgesHz must be 4 numbers for this response",
                kRecordStart + R"("requirements": {"filter": "passive", "approximation": "chebyshev",
                    "response": "bandpass", "passAttenuationDb": -1, "stopAttenuationDb": -40,
                    "edgesHz": [1000, 2000]}})"},
        Refusal{"RecordOutsideDesignersLimits",
                {"--from", "record.json"},
                1,
                "record.json: choices.sourceOhm: allowed are between 0 and 10000 ohm, both excluded",
                kRecordStart + kPassiveRequirements +
                    R"("choices": {"order": 5, "frequencyUnit": "kHz", "sourceOhm": 0, "ladder": "T"}})"},
        Refusal{"RecordOrderBeyondAnyInteger",
                {"--from", "record.json"},
                1,
                "record.json: field choices.order must be a whole number from 1 to 10",
                kRecordStart + kPassiveRequirements +
                    R"("choices": {"order": 4294967298, "frequencyUnit": "kHz", "sourceOhm": 50, "ladder": "T"}})"},
        Refusal{"RecordOrderAtTheLowestInteger",
                {"--from", "record.json"},
                1,
                "record.json: field choices.order must be a whole number from 1 to 10",
                kRecordStart + kPassiveRequirements +
                    R"("choices": {"order": -9223372036854775808, "frequencyUnit": "kHz", "sourceOhm": 50,
                       "ladder": "T"}})"},
        Refusal{"CascadeRecordWithAPartOfAnotherCircuit",
                {"--from", "record.json"},
                1,
                "record.json: field sections[0].parts[0].name must be \"R1\"",
                cascadeRecord("RQ")},
        Refusal{"CascadeRecordAsPicture",
                {"--from", "record.json", "--picture", "p.png"},
                2,
                "--from: --picture: designer's result screen shows the Sallen-Key chain only",
                cascadeRecord("R1")},
        // A Sallen-Key chain read back takes the analyses it takes when asked directly.
        Refusal{"ChainRecordAsTouchstone",
                {"--from", "record.json", "--touchstone", "t.s2p"},
                2,
                "--from: --touchstone: only for a passive filter",
                kChainRecord},
        Refusal{"ChainRecordWithLossyCapacitors",
                {"--from", "record.json", "--q", "C=100"},
                2,
                "--from: --q: only for a ladder or an active cascade, not the Sallen-Key chain",
                kChainRecord},
        // Values whose response overflows the doubles pass nothing: the design is refused.
        Refusal{"SourceBeyondDoublePrecision",
                {"--edges", "1k,2k", "--source", "1e-200"},
                1,
                "the response of this design cannot be computed: its values lie too far apart for double precision"},
        Refusal{"LossesBeyondDoublePrecision",
                {"--edges", "1k,2k", "--q", "L=1e-300", "--touchstone", "t.s2p"},
                1,
                "--q: the response with these losses cannot be computed: the loss resistances lie too far from the "
                "other values for double precision"},
        Refusal{"CascadeCapacitorBeyondDoublePrecision",
                {"--filter", "active", "--edges", "1k,2k", "--value", "5e-324"},
                1,
                "no cascade for these requirements: the value of R1 in section 1 overflows or vanishes; choose "
                "another capacitor"},
        Refusal{"EllipticOrderBeyondItsModulus",
                {"--approximation", "elliptic", "--edges", "1k,2k", "--pass-db", "-10", "--stop-db", "-15", "--order",
                 "19"},
                1,
                "the scheme makes no filter: the elliptic function of order 19 cannot be computed for these losses "
                "(its poles fall onto the frequency axis); the highest order that can is 10"},
        // Record fields are checked by name: their kind, their range and their agreement.
        Refusal{"ChainRecordWithANumberForAYesOrNo",
                {"--from", "record.json"},
                1,
                "record.json: field choices.orderChosen must be true or false",
                replaced(kChainRecord, "\"orderChosen\": false", "\"orderChosen\": 1")},
        Refusal{"CascadeRecordWhoseOrderDisagreesWithItsSections",
                {"--from", "record.json"},
                1,
                "record.json: field sections must be a list of 10 sections for order 20",
                replaced(cascadeRecord("R1"), "\"order\": 1,", "\"order\": 20,")},
        Refusal{"CascadeRecordWithAFrequencyBeyondAnyCircuit",
                {"--from", "record.json"},
                1,
                "record.json: field sections[0].f0Hz must be above 0 and at most 1e15 Hz",
                replaced(cascadeRecord("R1"), "1965.2", "1e308")},
        Refusal{"CascadeRecordWithAGainBeyondAnyCircuit",
                {"--from", "record.json"},
                1,
                "record.json: field referenceGain must be above 0 and at most 1e15 (300 dB)",
                replaced(cascadeRecord("R1"), "\"referenceGain\": 1.0", "\"referenceGain\": 1e308")},
        Refusal{"AnOptionGivenTwice",
                {"--edges", "1k,2k", "--edges", "1k,2k"},
                2,
                "--edges: given more than once; give it once"},
        Refusal{"CascadeOutputWithControlCharactersInItsName",
                {"--filter", "active", "--edges", "1k,2k", "--json", "a\nb/\x1b[31mx.json"},
                1,
                "--json a\\nb/\\x1b[31mx.json: cannot create a file here: No such file or directory"},
        Refusal{"StandardOutputNamedTwoWays",
                {"--edges", "1k,2k", "--json", "-", "--parts", "/dev/stdout"},
                1,
                "--parts /dev/stdout: is the same file as standard output, given for --json"},
        Refusal{"RecordLargerThanAnyRecord",
                {"--from", "record.json"},
                1,
                "record.json: is larger than 1 MiB; a design record is a few kilobytes",
                std::string(std::size_t{1} << 20, ' ') + "{}"},
        Refusal{"RecordThatIsADirectory", {"--from", "."}, 1, ".: is a directory, not a design record"},
        Refusal{"RecordFromADevice",
                {"--from", "/dev/zero"},
                1,
                "/dev/zero: is not a regular file; give a record file, or - to read standard input"},
        Refusal{"RecordThatIsMissing",
                {"--from", "none.json"},
                1,
                "none.json: cannot be read: No such file or directory"},
        // The lowest plotted frequency, 1e-250 / sqrt(1e8 / 1e-250), is below the smallest double.
        Refusal{"PlotAxisBelowTheSmallestNumber",
                {"--edges", "1e-250,1e8", "--plot", "p.png"},
                1,
                "--plot: the band edges lie too far apart to be plotted on one axis"},
        // 1e-20 / 1e14 to 1e8 * 1e14: 56 decades.
        Refusal{"PlotAxisOfTooManyDecades",
                {"--edges", "1e-20,1e8", "--plot", "p.png"},
                1,
                "--plot: the plot would span 56 decades of frequency; it can show at most 30"},
        // old.cir is replaced before the device is written and put back after.
        Refusal{"OutputIntoAFullDevice",
                {"--edges", "1k,2k", "--json", "/dev/full"},
                1,
                "--json /dev/full: cannot write: No space left on device"},
        Refusal{"OutputIntoAMissingFolder",
                {"--edges", "1k,2k", "--json", "d.json", "--parts", "missing/p.csv"},
                1,
                "--parts missing/p.csv: cannot create a file here: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
