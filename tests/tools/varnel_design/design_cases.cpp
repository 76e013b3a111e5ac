/*
 * Holds the table of designs that the varnel-design tests are parameterised over, built once and
 * shared by reference. Each row pairs the command-line arguments with the `Requirements` and
 * `DesignOptions` that the library should receive from them, so a test can run the tool and the
 * library side by side. Two local helpers fill the passive or active half of `DesignOptions`, so
 * each row states only its source, ladder form, equal parts, values, gain and order. The rows also
 * fix the tool's defaults by example: the first row passes only `--edges 1k,2k` and expects a
 * passive Chebyshev low-pass of -1 dB and -40 dB, 50 ohm and a T ladder.
 */
#include "tests/tools/varnel_design/design_cases.h"

namespace varnel::testing {
namespace {

using filter::Approximation;
using filter::EqualParts;
using filter::FilterKind;
using filter::LadderForm;
using filter::Response;

// Sets only the order and the passive settings of a default `DesignOptions`. The order stays 0 for
// every row whose arguments carry no `--order`, and rows with `--order 4` or `--order 6` pass that
// number.
filter::DesignOptions passive(double sourceOhm, LadderForm form, int order = 0) {
    filter::DesignOptions options;
    options.order = order;
    options.passive = {sourceOhm, form};
    return options;
}

// The three values run from `--value` and then the `--section-values` in the order given. For
// example, `10nF` with `22n,47n` gives {10e-9, 22e-9, 47e-9}. In the rows that give only one
// section value, the third slot repeats `--value`, as in {10e3, 22e3, 10e3}. Where no `--value` is
// given, 10 kohm fills all three.
filter::DesignOptions active(EqualParts equal, std::array<double, 3> values, double gain, int order = 0) {
    filter::DesignOptions options;
    options.order = order;
    options.active = {equal, values, gain};
    return options;
}

}  // namespace

// The function-local static is built on the first call and lives to the end of the program, so the
// reference returned stays valid for `ValuesIn` and every test that reads it.
const std::vector<DesignCase>& designCases() {
    // Rows whose arguments omit `--pass-db` or `--stop-db` expect -1 dB and -40 dB. Band rows give
    // four edges and the others give two. The last two rows set `waitsForActiveButterworthMend`,
    // so the ngspice test adds the active Butterworth note to a failed pass-edge check.
    static const std::vector<DesignCase> cases{
        {"PassiveChebyshevLowPassTOfOddOrder",
         {"--edges", "1k,2k"},
         {FilterKind::Passive, Approximation::Chebyshev, Response::LowPass, -1, -40, {1e3, 2e3}},
         passive(50, LadderForm::T),
         "PTLP-1\n-40\nK1\n2\nPN50\nT"},
        {"PassiveButterworthLowPassPiOfAChosenEvenOrder",
         {"--approximation", "butterworth", "--ladder", "pi", "--order", "4", "--pass-db", "-3", "--stop-db", "-15",
          "--edges", "1kHz,2kHz"},
         {FilterKind::Passive, Approximation::Butterworth, Response::LowPass, -3, -15, {1e3, 2e3}},
         passive(50, LadderForm::Pi, 4),
         "PBLP-3\n-15\nK1\n2\nPA4\n50\nP"},
        {"PassiveChebyshevHighPassPiOfEvenOrderInMegahertz",
         {"--response", "highpass", "--stop-db", "-30", "--edges", "1M,2M", "--ladder", "Pi"},
         {FilterKind::Passive, Approximation::Chebyshev, Response::HighPass, -1, -30, {1e6, 2e6}},
         passive(50, LadderForm::Pi),
         "PTHP-1\n-30\nM1\n2\nPN50\nP"},
        {"PassiveButterworthHighPassTOfOddOrder",
         {"--approximation", "butterworth", "--response", "highpass", "--stop-db", "-25", "--edges", "10k,30k"},
         {FilterKind::Passive, Approximation::Butterworth, Response::HighPass, -1, -25, {10e3, 30e3}},
         passive(50, LadderForm::T),
         "PBHP-1\n-25\nK10\n30\nPN50\nT"},
        {"PassiveChebyshevBandPassTWithTheLowerEdgeMoved",
         {"--response", "bandpass", "--edges", "1k,2k,3k,5k", "--source", "600ohm"},
         {FilterKind::Passive, Approximation::Chebyshev, Response::BandPass, -1, -40, {1e3, 2e3, 3e3, 5e3}},
         passive(600, LadderForm::T),
         "PTBPP-1\n-40\nK1\n2\n3\n5\nPN600\nT"},
        {"PassiveButterworthBandRejectPi",
         {"--approximation", "butterworth", "--response", "bandreject", "--edges", "1k,2k,3k,5k", "--source", "75",
          "--ladder", "pi"},
         {FilterKind::Passive, Approximation::Butterworth, Response::BandReject, -1, -40, {1e3, 2e3, 3e3, 5e3}},
         passive(75, LadderForm::Pi),
         "PBBRP-1\n-40\nK1\n2\n3\n5\nPN75\nP"},
        {"PassiveChebyshevBandRejectTOfAChosenEvenOrder",
         {"--response", "bandreject", "--pass-db", "-0.5", "--stop-db", "-30", "--edges", "1k,2k,3k,5k", "--order",
          "6"},
         {FilterKind::Passive, Approximation::Chebyshev, Response::BandReject, -0.5, -30, {1e3, 2e3, 3e3, 5e3}},
         passive(50, LadderForm::T, 6),
         "PTBRP-0.5\n-30\nK1\n2\n3\n5\nPA6\n50\nT"},
        {"ActiveChebyshevLowPassOfOddOrderWithEqualResistors",
         {"--filter", "active", "--edges", "1k,2k", "--equal", "r", "--value", "10k", "--section-values", "22k"},
         {FilterKind::Active, Approximation::Chebyshev, Response::LowPass, -1, -40, {1e3, 2e3}},
         active(EqualParts::Resistors, {10e3, 22e3, 10e3}, 1),
         "ATLP-1\n-40\nK1\n2\nPNR22\n10\n1\n"},
        {"ActiveChebyshevLowPassOfSecondOrder",
         {"--filter", "active", "--pass-db", "-2", "--stop-db", "-12", "--edges", "1k,3k", "--equal", "r"},
         {FilterKind::Active, Approximation::Chebyshev, Response::LowPass, -2, -12, {1e3, 3e3}},
         active(EqualParts::Resistors, {10e3, 10e3, 10e3}, 1),
         "ATLP-2\n-12\nK1\n3\nPNR10\n1\n"},
        {"ActiveChebyshevHighPassOfAChosenSixthOrderWithThreeSectionValues",
         {"--filter", "active", "--response", "highpass", "--pass-db", "-0.5", "--stop-db", "-50", "--edges", "1k,2k",
          "--order", "6", "--value", "10nF", "--section-values", "22n,47n", "--gain", "2"},
         {FilterKind::Active, Approximation::Chebyshev, Response::HighPass, -0.5, -50, {1e3, 2e3}},
         active(EqualParts::Capacitors, {10e-9, 22e-9, 47e-9}, 2, 6),
         "ATHP-0.5\n-50\nK1\n2\nPA6\nC47\n22\n10\n2\n"},
        {"ActiveButterworthLowPassOfOddOrderInHertz",
         {"--filter", "active", "--approximation", "butterworth", "--stop-db", "-30", "--edges", "100,400", "--equal",
          "r", "--value", "10k"},
         {FilterKind::Active, Approximation::Butterworth, Response::LowPass, -1, -30, {100, 400}},
         active(EqualParts::Resistors, {10e3, 10e3, 10e3}, 1),
         "ABLP-1\n-30\nH100\n400\nPNR0.01\n1\n",
         true},
        {"ActiveButterworthHighPassOfAChosenEvenOrder",
         {"--filter", "active", "--approximation", "butterworth", "--response", "highpass", "--stop-db", "-40",
          "--edges", "100,400", "--order", "4", "--gain", "1.5", "--value", "100n", "--section-values", "47n"},
         {FilterKind::Active, Approximation::Butterworth, Response::HighPass, -1, -40, {100, 400}},
         active(EqualParts::Capacitors, {100e-9, 47e-9, 100e-9}, 1.5, 4),
         "ABHP-1\n-40\nH100\n400\nPA4\nC0.047\n0.1\n1.5\n",
         true},
    };
    // The same vector object is returned on every call, never a copy.
    return cases;
}

}  // namespace varnel::testing
