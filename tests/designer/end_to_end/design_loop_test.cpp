// The screens of designer's design loop between the requirements and the
// result, run from keystroke scripts: the order dialog, the Change menu, the
// active design's no-solution screen and the passive one of a ladder that
// cannot be built.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/end_to_end/designer_session.h"

namespace varnel {
namespace {

using testing::attributeColumns;
using testing::DesignerSession;
using testing::highlighted;
using testing::PlacedText;
using testing::textColumns;
using testing::textRow;

// A passive Butterworth low-pass of order 3 (-3 dB at 1 kHz, -15 dB at
// 2 kHz), 50 Ω, T: the keys end at the closing prompt.
const std::string kPassiveDesign = "PBLP-3\n-15\nK1\n2\nPN50\nT";
// An active Butterworth low-pass of order 2 at 100 Hz with equal
// capacitors of 0.01 µF and A = 1: the equations have no real solution.
const std::string kUnsolvableDesign = "ABLP-3\n-12\nH100\n400\nPNC0.01\n1\n";

// Text rows padded to the 80 columns of the screen.
std::string row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

int keyIndex(const std::string& keys) { return static_cast<int>(keys.size()); }

std::string title(const nlohmann::json& resultScreen) { return testing::resultTexts(resultScreen).front().text; }

// `attributes`: the colours of every cleared row.
void expectCleared(const nlohmann::json& screen, const std::string& attributes) {
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(textRow(screen, r), std::string(80, ' '));
        EXPECT_EQ(testing::rowAttributes(screen, r), attributes);
    }
}

TEST(ChangeMenu, OffersTheThreeGroupsAndEscape) {
    DesignerSession session(kPassiveDesign + "C\x1b");
    const auto menu = session.beforeKey(keyIndex(kPassiveDesign) + 1);
    EXPECT_EQ(textRow(menu, 10), row("  Change :  Attenuation (including load impedance)"));
    EXPECT_EQ(textRow(menu, 11), row("            Frequencies (including load impedance)"));
    EXPECT_EQ(textRow(menu, 12), row("            Way of the aproximation (including order, load impedance"));
    EXPECT_EQ(textRow(menu, 13), row("                 and configuration)"));
    EXPECT_EQ(textRow(menu, 14), row("            [quit the program: <ESC>]"));
}

TEST(ChangeMenu, EscapeEndsTheProgramWithStatus0OnAClearedScreen) {
    // Keys outside the menu's set are ignored.
    DesignerSession session(kPassiveDesign + "CxQ\x1b");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    EXPECT_EQ(session.last()["keys"], keyIndex(kPassiveDesign) + 4);
    expectCleared(session.last(), highlighted(80));
}

TEST(ChangeMenu, AttenuationShowsTheFrequenciesAndAsksOnlyTheAttenuationsAgain) {
    const std::string change = kPassiveDesign + "CA";
    DesignerSession session(change + "-1\n-40\nN50\nTQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    const auto scheme = session.beforeKey(keyIndex(change));
    // f2 above the stop-band wall, f1 under the pass-band corner, highlighted.
    EXPECT_EQ(textColumns(scheme, 2, 37, 43), "  2.000");
    EXPECT_EQ(attributeColumns(scheme, 2, 37, 43), highlighted(7));
    EXPECT_EQ(textColumns(scheme, 11, 31, 37), "  1.000");
    EXPECT_EQ(attributeColumns(scheme, 11, 31, 37), highlighted(7));
    // No unit label, and the pass-band attenuation is asked.
    EXPECT_EQ(textRow(scheme, 13), std::string(80, ' '));
    EXPECT_EQ(textColumns(scheme, 3, 5, 7), " ? ");
    EXPECT_EQ(textRow(scheme, 17), row("  Max. attenuation in the  p a s s   band  (< 0 dB):"));
    // The new attenuations lead straight to the order question.
    const auto order = session.beforeKey(keyIndex(change + "-1\n-40\n"));
    EXPECT_EQ(textRow(order, 2), row(" The order is  8; do you want change it ?"));
    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(title(results[1]), " Butherworth  8th order low-pass");
}

TEST(ChangeMenu, FrequenciesShowTheAttenuationsAndAskTheUnitAndTheEdgesAgain) {
    const std::string change = kPassiveDesign + "CF";
    DesignerSession session(change + "M2\n4\nN50\nTQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    const auto scheme = session.beforeKey(keyIndex(change));
    EXPECT_EQ(textColumns(scheme, 3, 5, 9), "-3.00");
    EXPECT_EQ(attributeColumns(scheme, 3, 5, 9), highlighted(5));
    EXPECT_EQ(textColumns(scheme, 10, 5, 10), "-15.00");
    EXPECT_EQ(attributeColumns(scheme, 10, 5, 10), highlighted(6));
    // The scheme's dots behind the fields stay.
    EXPECT_EQ(textColumns(scheme, 3, 10, 12), "...");
    EXPECT_EQ(textRow(scheme, 24), row("                Frequences are in kHz or MHz ?"));
    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 2u);
    // The same ladder scaled to 2 MHz: 7.951 mH / 2000 and 6.361 µF / 2000.
    const std::vector<PlacedText> expected{{312, 18, " Butherworth  3rd order low-pass"},
                                           {140, 55, "Rin = 50.000"},
                                           {540, 55, "Rout = 50.000"},
                                           {30, 260, "L1 =   3.976 µH"},
                                           {250, 260, "C2 =   3.181 nF"},
                                           {30, 272, "L3 =   3.976 µH"},
                                           {450, 270, "f1 =   2.000 MHz"},
                                           {450, 286, "f2 =   4.000 MHz"}};
    EXPECT_EQ(testing::resultTexts(results[1]), expected);
}

TEST(ChangeMenu, WayOfTheApproximationAsksTheApproximationOnly) {
    const std::string change = kPassiveDesign + "CW";
    DesignerSession session(change + "TN50\nTQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    const auto question = session.beforeKey(keyIndex(change));
    EXPECT_EQ(textRow(question, 16), row(" Choose the aproctimation : Tchebychew / Butherworth"));
    const auto order = session.beforeKey(keyIndex(change + "T"));
    EXPECT_EQ(textRow(order, 2), row(" The order is  2; do you want change it ?"));
    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(title(results[1]), " Tchebychev  2nd order low-pass");
}

struct OrderTextCase {
    friend void PrintTo(const OrderTextCase& order, std::ostream* out) { *out << order.text; }
    const char* keys;  // ending at the order question
    int row;
    const char* text;
};

class OrderText : public ::testing::TestWithParam<OrderTextCase> {};

TEST_P(OrderText, NamesTheOrderAndTheSplitOfAnActiveFilter) {
    DesignerSession session(GetParam().keys);
    EXPECT_EQ(session.run().status, 3);
    EXPECT_EQ(textRow(session.last(), GetParam().row), row(GetParam().text));
}

// Butterworth with -1 and -40 dB: the order follows the ratio of the edges.
INSTANTIATE_TEST_SUITE_P(
    Estimates, OrderText,
    ::testing::Values(OrderTextCase{"ABLP-1\n-40\nK1\n8\nP", 2, " The order is  3; do you want change it ?"},
                      OrderTextCase{"ABLP-1\n-40\nK1\n4.5\nP", 2, " The order is  4 (2 + 2); do you want change it ?"},
                      OrderTextCase{"ABHP-1\n-40\nK1\n3.2\nP", 2, " The order is  5 (3 + 2); do you want change it ?"},
                      OrderTextCase{"ABLP-1\n-40\nK1\n2.6\nP", 2,
                                    " The order is  6 (2 + 2 + 2); do you want change it ?"},
                      OrderTextCase{"PBLP-1\n-40\nK1\n4.5\nP", 2, " The order is  4; do you want change it ?"},
                      OrderTextCase{"PBLP-1\n-40\nK1\n1.58\nP", 1,
                                    "Calculated order is 12; it is difficult to construct the order grater then 10."},
                      OrderTextCase{"PBLP-1\n-40\nK1\n1.58\nP", 4, " Desired order (max. 10) : "},
                      OrderTextCase{"ABLP-1\n-40\nK1\n2\nP", 1,
                                    "Calculated order is 8; it is difficult to construct the order grater then 6."},
                      OrderTextCase{"ABLP-1\n-40\nK1\n2\nP", 4, " Desired order (max. 6) : "}));

struct OrderEntryCase {
    friend void PrintTo(const OrderEntryCase& entry, std::ostream* out) { *out << entry.entry; }
    const char* keys;  // up to the desired order, which ends them
    const char* entry;
    int tones;         // 1: refused
    const char* title; // of the result when accepted
    const char* rest = "";  // the keys after an accepted entry, to the result and Q
};

class DesiredOrder : public ::testing::TestWithParam<OrderEntryCase> {};

TEST_P(DesiredOrder, IsRoundedOrRefusedWithATone) {
    const auto& entry = GetParam();
    const std::string before = std::string(entry.keys) + entry.entry + "\n";
    const bool passive = entry.keys[0] == 'P';
    const bool refused = entry.tones == 1;
    DesignerSession session(before + entry.rest);
    if (refused) {
        EXPECT_EQ(session.run().status, 3);
        const auto last = session.last();
        EXPECT_EQ(last["tones"], 1);
        // The field is cleared and the entry waits in it again.
        EXPECT_EQ(textRow(last, 4).substr(0, 29), passive ? " Desired order (max. 10) :   " : " Desired order (max. 6) :    ");
        EXPECT_EQ(textRow(last, 4).find_first_not_of(' ', 28), std::string::npos);
        return;
    }
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    EXPECT_EQ(session.last()["tones"], 0);
    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(title(results[0]), entry.title);
}

// Equal resistors of 10 kΩ with A = 1 solve an active design of any order.
INSTANTIATE_TEST_SUITE_P(
    Entries, DesiredOrder,
    ::testing::Values(OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "0.4", 1, ""},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "0.5", 0, " Butherworth  1st order low-pass", "50\nTQ"},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "3.4", 0, " Butherworth  3rd order low-pass", "50\nTQ"},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "10.4", 0, " Butherworth 10th order low-pass", "50\nTQ"},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "10.5", 1, ""},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "11", 1, ""},
                      OrderEntryCase{"PBLP-1\n-40\nK1\n2\nPA", "five", 1, ""},
                      OrderEntryCase{"ABLP-1\n-40\nK1\n2\nP", "1.4", 1, ""},
                      OrderEntryCase{"ABLP-1\n-40\nK1\n2\nP", "1.5", 0, " Butherworth  2nd order low-pass", "R10\n1\nQ"},
                      OrderEntryCase{"ABLP-1\n-40\nK1\n2\nP", "6.4", 0, " Butherworth  6th order low-pass",
                                     "R10\n10\n10\n1\nQ"},
                      OrderEntryCase{"ABLP-1\n-40\nK1\n2\nP", "6.5", 1, ""}));

TEST(OrderQuestion, YesAsksForTheOrderAndNoKeepsTheEstimate) {
    DesignerSession yes("PBLP-1\n-40\nK1\n2\nPY");
    EXPECT_EQ(textRow(yes.last(), 4), row(" Desired order (max. 10) : "));
    DesignerSession no("PBLP-1\n-40\nK1\n2\nPN50\nTQ");
    ASSERT_EQ(no.resultScreens().size(), 1u);
    EXPECT_EQ(title(no.resultScreens()[0]), " Butherworth  8th order low-pass");
}

TEST(NoSolution, ScreenOffersProceedOrQuit) {
    DesignerSession session(kUnsolvableDesign + "xQ");
    const auto screen = session.beforeKey(keyIndex(kUnsolvableDesign));
    EXPECT_EQ(textColumns(screen, 10, 16, 58), "  N o  s o l u t i o n  for chosen values. ");
    EXPECT_EQ(attributeColumns(screen, 10, 16, 58), highlighted(43));
    EXPECT_EQ(textRow(screen, 13), row("          ( Try to change amplification or values of elements. )"));
    EXPECT_EQ(textRow(screen, 24), row("                             Proceed / Quit"));
    EXPECT_TRUE(session.resultScreens().empty());
}

TEST(NoSolution, QuitEndsTheProgramWithStatus0AndIgnoresOtherKeys) {
    DesignerSession session(kUnsolvableDesign + "xQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    EXPECT_EQ(session.last()["keys"], keyIndex(kUnsolvableDesign) + 2);
    EXPECT_EQ(session.last()["tones"], 0);
    // Cleared in the dialog's colours, black on light grey.
    expectCleared(session.last(), testing::plain(80));
}

TEST(NoSolution, ProceedAsksTheOrderAgainWithoutTheClosingPrompt) {
    const std::string proceed = kUnsolvableDesign + "P";
    // Equal resistors with A = 1 solve: C = x / (ω3 R), x = 0.707107, 1.414214,
    // ω3 = 2π 100 Hz eps^(-1/2) with eps = sqrt(10^0.3 - 1): 3 dB at 100.119 Hz.
    DesignerSession session(proceed + "NR1\n1\nQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    const auto order = session.beforeKey(keyIndex(proceed));
    EXPECT_EQ(order["mode"], "text");
    EXPECT_EQ(textRow(order, 2), row(" The order is  2; do you want change it ?"));
    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 1u);
    const std::vector<PlacedText> expected{{312, 18, " Butherworth  2nd order low-pass"},
                                           {190, 55, "A =   1.000"},
                                           {400, 55, "Overall gain is  0.00 dB;"},
                                           {30, 260, "C1 =   1.124 nF"},
                                           {250, 260, "R1 = 1000.000 kΩ"},
                                           {30, 272, "C2 =   2.248 nF"},
                                           {250, 272, "R2 = 1000.000 kΩ"},
                                           {450, 270, "f1 = 100.000 Hz"},
                                           {450, 286, "f2 = 400.000 Hz"}};
    EXPECT_EQ(testing::resultTexts(results[0]), expected);
}

// Entries the dialogs accept that make the ladder's values overflow or
// vanish: no ladder is drawn; the text screen says so, C leads to the Change
// menu, Q ends the program.
struct UnrealisableCase {
    const char* name;
    std::string keys;  // up to the configuration key
};

void PrintTo(const UnrealisableCase& c, std::ostream* out) { *out << c.name; }

class UnrealisableLadder : public ::testing::TestWithParam<UnrealisableCase> {};

TEST_P(UnrealisableLadder, IsNotDrawnAndLeadsToTheChangeMenu) {
    const std::string& keys = GetParam().keys;
    DesignerSession session(keys + "xC\x1b");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    EXPECT_TRUE(session.resultScreens().empty());
    const auto notice = session.beforeKey(keyIndex(keys));
    EXPECT_EQ(notice["mode"], "text");
    EXPECT_EQ(textColumns(notice, 10, 12, 70), "  N o  r e a l i z a b l e  l a d d e r  for these values. ");
    EXPECT_EQ(attributeColumns(notice, 10, 12, 70), highlighted(59));
    EXPECT_EQ(textRow(notice, 13), row("          ( Try to change the requirements or the source impedance. )"));
    EXPECT_EQ(textRow(notice, 24), row("                         Change requirements / Quit"));
    const auto menu = session.beforeKey(keyIndex(keys) + 2);
    EXPECT_EQ(textRow(menu, 10), row("  Change :  Attenuation (including load impedance)"));
}

INSTANTIATE_TEST_SUITE_P(
    DegenerateEntries, UnrealisableLadder,
    ::testing::Values(UnrealisableCase{"PassBandWithoutLoss", "PBLP-1e-17\n-40\nK1\n2\nP3\n50\nT"},
                      UnrealisableCase{"ChebyshevPassBandWithoutLoss", "PTLP-1e-17\n-40\nK1\n2\nP4\n50\nP"},
                      UnrealisableCase{"SmallestBandEdge", "PTLP-1\n-40\nK5e-324\n1\nPN50\nT"},
                      UnrealisableCase{"SmallestSourceImpedance", "PTLP-1\n-40\nK1\n2\nPN1e-320\nT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnrealisableLadder, QuitEndsTheProgramWithStatus0OnAClearedScreen) {
    DesignerSession session("PTLP-1\n-40\nK1\n2\nPN1e-320\nTQ");
    EXPECT_EQ(session.run().status, 0) << session.run().err;
    // Cleared in the dialog's colours, black on light grey.
    expectCleared(session.last(), testing::plain(80));
}

}  // namespace
}  // namespace varnel
