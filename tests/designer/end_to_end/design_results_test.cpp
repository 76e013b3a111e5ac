// Whole designer runs from a keystroke script: every kind of design from
// the title screen to its result screen and Quit. The element values were
// worked out by hand from the ladder and Sallen-Key formulas; the active ones
// are also checked below against the response they must have.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/designer/end_to_end/designer_session.h"
#include "tests/designer/end_to_end/sallen_key_chain.h"

namespace varnel {
namespace {

using testing::DesignerSession;
using testing::PlacedText;

struct DesignCase {
    const char* name;
    std::string keys;   // from the title screen to the closing prompt's Q
    double passBandDb;  // as entered
    std::vector<std::vector<PlacedText>> results;  // every result screen, in order
};

void PrintTo(const DesignCase& design, std::ostream* out) { *out << design.name; }

const std::vector<DesignCase> kDesigns{
    // -3 dB at 1 kHz, -15 dB at 2 kHz: Butterworth order 3. With 50 Ω the
    // ladder is the classic one, g = 2 sin((2k - 1) 30°) scaled by
    // (10^0.3 - 1)^(1/3): L = g Rin / ωc, C = g / (Rin ωc). The Change menu's W
    // keeps every requirement, so the next pass gives the same ladder in Pi.
    {"ButterworthLowPassTThenPiAfterTheApproximationIsChosenAgain",
     "PBLP-3\n-15\nK1\n2\nPN50\nTCWBN50\nPQ",
     -3,
     {
      {
        {312, 18, " Butherworth  3rd order low-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 50.000"},
        {30, 260, "L1 =   7.951 mH"},
        {250, 260, "C2 =   6.361 µF"},
        {30, 272, "L3 =   7.951 mH"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
      {
        {312, 18, " Butherworth  3rd order low-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 50.000"},
        {30, 260, "C1 =   3.181 µF"},
        {250, 260, "L2 =  15.903 mH"},
        {30, 272, "C3 =   3.181 µF"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
     }},
    // The estimate 5 is overridden; 0.4 rounds to order 0, 10.6 to 11 and 11
    // is the bound, each refused with a tone; 2.5 rounds up to 3. The 1 dB
    // Chebyshev prototype of order 3 is 2.0236, 0.9941, 2.0236.
    {"ChebyshevLowPassOfAnOrderTheUserOverridesAfterRefusedEntries",
     "PTLP-1\n-40\nK1\n2\nPA0.4\n10.6\n11\n2.5\n50\nTQ",
     -1,
     {
      {
        {312, 18, " Tchebychev  3rd order low-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 50.000"},
        {30, 260, "L1 =  16.103 mH"},
        {250, 260, "C2 =   3.164 µF"},
        {30, 272, "L3 =  16.103 mH"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
     }},
    // Order 4 in MHz: g5 = 2.6597 makes Rout = 50 / g5; the Pi high-pass
    // starts with a shunt L = Rin / (ωc g1).
    {"ChebyshevHighPassPiOfEvenOrderTransformsTheLoad",
     "PTHP-1\n-30\nM1\n2\nPN50\nPQ",
     -1,
     {
      {
        {312, 18, " Tchebychev  4th order high-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 18.799"},
        {30, 260, "L1 =   1.896 µH"},
        {250, 260, "C2 =   1.495 nF"},
        {30, 272, "L3 =   1.405 µH"},
        {250, 272, "C4 =   2.017 nF"},
        {450, 270, "f1 =   1.000 MHz"},
        {450, 286, "f2 =   2.000 MHz"},
      },
     }},
    // Edges 1, 2, 3, 5 kHz: f1 moves up to 2 · 3 / 5 = 1.2; order 3 around
    // f0² = 6 kHz² with a bandwidth of 1 kHz; pairs stand 28 pixels apart.
    {"ChebyshevBandPassTWithTheLowerEdgeMovedUp",
     "PTBPP-1\n-40\nK1\n2\n3\n5\nPN600\nTQ",
     -1,
     {
      {
        {312, 18, " Tchebychev  3rd order band-pass"},
        {140, 55, "Rin = 600.000"},
        {540, 55, "Rout = 600.000"},
        {30, 264, "L1 =   0.193 H"},
        {30, 276, "C1 =  21.847 nF"},
        {250, 264, "L2 =  16.010 mH"},
        {250, 276, "C2 =   0.264 µF"},
        {30, 292, "L3 =   0.193 H"},
        {30, 304, "C3 =  21.847 nF"},
        {450, 270, "f1 =   1.200 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
        {450, 302, "f3 =   3.000 kHz"},
        {450, 318, "f4 =   5.000 kHz"},
      },
     }},
    // The same edges as a Butterworth band-reject: bandwidth 3.8 kHz, order 4.
    {"ButterworthBandRejectPi",
     "PBBRP-1\n-40\nK1\n2\n3\n5\nPN75\nPQ",
     -1,
     {
      {
        {312, 18, " Butherworth  4th order band-rejct"},
        {140, 55, "Rin = 75.000"},
        {540, 55, "Rout = 75.000"},
        {30, 274, "L1 =   4.859 mH"},
        {30, 286, "C1 =   0.869 µF"},
        {250, 274, "L2 =  11.798 mH"},
        {250, 286, "C2 =   0.358 µF"},
        {30, 302, "L3 =   2.013 mH"},
        {30, 314, "C3 =   2.097 µF"},
        {250, 302, "L4 =   4.887 mH"},
        {250, 314, "C4 =   0.864 µF"},
        {450, 270, "f1 =   1.200 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
        {450, 302, "f3 =   3.000 kHz"},
        {450, 318, "f4 =   5.000 kHz"},
      },
     }},
    // An estimate of 12 goes straight to the desired order; order 10 widens
    // the label of element 10 only.
    {"PassiveOrderAboveTheMaximumTakesTheDesiredOrder",
     "PBLP-1\n-40\nK1\n1.58\nP10\n50\nTQ",
     -1,
     {
      {
        {312, 18, " Butherworth 10th order low-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 50.000"},
        {30, 260, "L1 =   2.327 mH"},
        {250, 260, "C2 =   2.701 µF"},
        {30, 272, "L3 =  10.519 mH"},
        {250, 272, "C4 =   5.302 µF"},
        {30, 284, "L5 =  14.693 mH"},
        {250, 284, "C6 =   5.877 µF"},
        {30, 296, "L7 =  13.254 mH"},
        {250, 296, "C8 =   4.207 µF"},
        {30, 308, "L9 =   6.753 mH"},
        {250, 308, "C10 =   0.931 µF"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   1.580 kHz"},
      },
     }},
    // The estimate 1 is raised to 2; 0.01 µF with A = 1.586 gives
    // x = 0.413849, 2.416339 and R = x / (ω3 C), the 3-dB frequency being
    // 100 Hz eps^(-1/2), eps = sqrt(10^0.3 - 1), so that -3 dB falls on 100 Hz.
    {"ActiveButterworthLowPassSecondOrderEqualCapacitors",
     "ABLP-3\n-12\nH100\n400\nPNC0.01\n1.586\nQ",
     -3,
     {
      {
        {312, 18, " Butherworth  2nd order low-pass"},
        {190, 55, "A =   1.586"},
        {400, 55, "Overall gain is  4.01 dB;"},
        {30, 260, "R1 =  65.788 kΩ"},
        {250, 260, "C1 =  10.000 nF"},
        {30, 272, "R2 = 384.116 kΩ"},
        {250, 272, "C2 =  10.000 nF"},
        {450, 270, "f1 = 100.000 Hz"},
        {450, 286, "f2 = 400.000 Hz"},
      },
     }},
    // Equal capacitors in a high-pass with A = 1: x = 0.707107, 1.414214 and
    // R = 1 / (ω3 C x), the 3-dB frequency 4 kHz eps^(1/2).
    {"ActiveButterworthHighPassSecondOrderEqualCapacitors",
     "ABHP-3\n-12\nK1\n4\nPNC10\n1\nQ",
     -3,
     {
      {
        {312, 18, " Butherworth  2nd order high-pass"},
        {190, 55, "A =   1.000"},
        {400, 55, "Overall gain is  0.00 dB;"},
        {30, 260, "R1 = 5633.661 Ω"},
        {250, 260, "C1 =  10.000 nF"},
        {30, 272, "R2 = 2816.831 Ω"},
        {250, 272, "C2 =  10.000 nF"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   4.000 kHz"},
      },
     }},
    // Order 1 has no section and is refused with a tone.
    {"ActiveChebyshevHighPassThirdOrderAfterARefusedFirstOrder",
     "ATHP-1\n-20\nH10\n30\nPA1\n3\nC0.1\n1\nQ",
     -1,
     {
      {
        {312, 18, " Tchebychev  3rd order high-pass"},
        {190, 55, "A =   1.000"},
        {400, 55, "Overall gain is  0.00 dB;"},
        {30, 260, "R1 = 903.466 kΩ"},
        {250, 260, "C1 = 100.000 nF"},
        {30, 272, "R2 = 3588.276 Ω"},
        {250, 272, "C2 = 100.000 nF"},
        {30, 284, "R3 =  22.628 kΩ"},
        {250, 284, "C3 = 100.000 nF"},
        {450, 270, "f1 =  10.000 Hz"},
        {450, 286, "f2 =  30.000 Hz"},
      },
     }},
    // 20 nF in the second section, 10 nF in the first.
    {"ActiveChebyshevLowPassFourthOrderSectionsOfDifferentCapacitors",
     "ATLP-1\n-30\nK1\n2\nPNC20\n10\n2\nQ",
     -1,
     {
      {
        {312, 18, " Tchebychev  4th order low-pass"},
        {190, 55, "A =   2.000"},
        {400, 55, "Overall gain is 12.04 dB;"},
        {30, 260, "R1 = 4502.328 Ω"},
        {250, 260, "C1 =  10.000 nF"},
        {30, 272, "R2 =  57.030 kΩ"},
        {250, 272, "C2 =  10.000 nF"},
        {30, 284, "R3 =  19.189 kΩ"},
        {250, 284, "C3 =  20.000 nF"},
        {30, 296, "R4 =  11.811 kΩ"},
        {250, 296, "C4 =  20.000 nF"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
     }},
    // The estimate 8 is above 6; equal resistors with A = 1 have no solution,
    // Proceed asks the order again, and A = 2 solves.
    {"ActiveButterworthHighPassFifthOrderEqualResistorsAfterNoSolution",
     "ABHP-1\n-40\nK1\n2\nP5\nR22\n10\n1\nP5\nR22\n10\n2\nQ",
     -1,
     {
      {
        {312, 18, " Butherworth  5th order high-pass"},
        {190, 55, "A =   2.000"},
        {400, 55, "Overall gain is 12.04 dB;"},
        {30, 260, "C1 =  14.739 nF"},
        {250, 260, "R1 =  10.000 kΩ"},
        {30, 272, "C2 =   5.630 nF"},
        {250, 272, "R2 =  10.000 kΩ"},
        {30, 284, "C3 =   8.149 nF"},
        {250, 284, "R3 =  22.000 kΩ"},
        {30, 296, "C4 =   4.439 nF"},
        {250, 296, "R4 =  22.000 kΩ"},
        {30, 308, "C5 =   1.962 nF"},
        {250, 308, "R5 =  22.000 kΩ"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
     }},
    // Order 1 is refused; sections of 10, 47 and 22 kΩ in signal order.
    {"ActiveButterworthLowPassSixthOrderThreeResistorValues",
     "ABLP-1\n-40\nK1\n2\nP1\n6\nR10\n47\n22\n1\nQ",
     -1,
     {
      {
        {312, 18, " Butherworth  6th order low-pass"},
        {190, 55, "A =   1.000"},
        {400, 55, "Overall gain is  0.00 dB;"},
        {30, 260, "C1 =   4.571 nF"},
        {250, 260, "R1 =  22.000 kΩ"},
        {30, 272, "C2 =   9.141 nF"},
        {250, 272, "R2 =  22.000 kΩ"},
        {30, 284, "C3 =   0.783 nF"},
        {250, 284, "R3 =  47.000 kΩ"},
        {30, 296, "C4 =  11.690 nF"},
        {250, 296, "R4 =  47.000 kΩ"},
        {30, 308, "C5 =  13.736 nF"},
        {250, 308, "R5 =  10.000 kΩ"},
        {30, 320, "C6 =  14.722 nF"},
        {250, 320, "R6 =  10.000 kΩ"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
      },
     }},
};

class DesignRun : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignRun, ShowsTheExpectedResultScreensAndQuitsWithStatus0) {
    const auto& design = GetParam();
    DesignerSession session(design.keys);
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    const auto last = session.last();
    EXPECT_EQ(last["keys"], design.keys.size()) << "every key is used";
    const auto screens = session.resultScreens();
    ASSERT_EQ(screens.size(), design.results.size());
    for (std::size_t k = 0; k < screens.size(); ++k) EXPECT_EQ(testing::resultTexts(screens[k]), design.results[k]);
    // Quit leaves a cleared text screen in white on black.
    EXPECT_EQ(last["mode"], "text");
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(testing::textRow(last, row), std::string(80, ' '));
        EXPECT_EQ(testing::rowAttributes(last, row), testing::highlighted(80));
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignRun, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

// What the title says about the design, and the text after a prefix.
std::string after(const std::vector<PlacedText>& texts, const std::string& prefix) {
    for (const auto& placed : texts)
        if (placed.text.starts_with(prefix)) return placed.text.substr(prefix.size());
    return {};
}

// The pass-band edge in hertz from the band-edge line "f1 =   1.000 kHz".
double edgeHz(const std::vector<PlacedText>& texts, const std::string& line) {
    const std::string value = after(texts, line);
    return std::stod(value) * (value.ends_with("kHz") ? 1000 : 1);
}

TEST(ActiveDesignValues, ListedChainsHaveTheButterworthOrChebyshevResponse) {
    int checked = 0;
    for (const auto& design : kDesigns) {
        for (const auto& texts : design.results) {
            const std::string title = texts.front().text;
            if (after(texts, "A = ").empty()) continue;
            testing::ChainDesign chain;
            chain.order = std::stoi(title.substr(title.find("order") - 5));
            chain.highPass = title.ends_with("high-pass");
            chain.amplification = std::stod(after(texts, "A = "));
            chain.elements = testing::readListing(texts);
            const bool chebyshev = title.find("Tchebychev") != std::string::npos;
            const double edge = edgeHz(texts, chain.highPass ? "f2 = " : "f1 = ");
            for (const double ratio : {0.1, 0.5, 0.9, 1.0, 1.2, 2.0, 5.0}) {
                const double actual = testing::chainPowerGain(chain, edge * ratio);
                const double ideal =
                    testing::idealPowerGain(chebyshev, chain.order, chain.highPass, design.passBandDb, edge, edge * ratio);
                EXPECT_NEAR(10 * std::log10(actual / ideal), 0, 0.02) << design.name << " at " << ratio << " fc";
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
}

}  // namespace
}  // namespace varnel
