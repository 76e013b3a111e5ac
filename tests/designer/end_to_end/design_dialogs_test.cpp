// The passive, active and store dialogs as a scripted run shows them: their
// texts, where the numbers are typed, how an entry is echoed and which
// entries are refused with a tone.

#include <gtest/gtest.h>

#include <string>

#include "designer/passive/passive_dialog.h"
#include "tests/designer/end_to_end/designer_session.h"

namespace varnel {
namespace {

using testing::DesignerSession;
using testing::textColumns;
using testing::textRow;

int keyIndex(const std::string& keys) { return static_cast<int>(keys.size()); }

// If the row is all spaces, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text
// is erased, leaving "".
std::string trimmedRow(const nlohmann::json& screen, int row) {
    std::string text = textRow(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The tone count only grows over a run, so the difference between two screens counts the refusals
// typed between them.
int tones(const nlohmann::json& screen) { return screen["tones"]; }

// Cursor positions are compared as a [column, row] pair.
nlohmann::json cursorAt(int column, int row) { return nlohmann::json::array({column, row}); }

// A passive Chebyshev low-pass of order 5 whose order question is answered
// N: the order text stands on row 2, the source impedance is asked next.
const std::string kPassiveDesign = "PTLP-1\n-40\nK1\n2\nPN";

// Both 0 and 10000 are refused, so the accepted range is open at both ends; 9999.99 is the entry
// that gets through.
TEST(PassiveDialog, SourceImpedanceIsTypedThreeColumnsAfterItsPromptBetween0And10000) {
    const std::string refused = kPassiveDesign + "0\n10000\n";
    const std::string accepted = refused + "9999.99\n";
    DesignerSession session(accepted + "TQ");

    const auto asked = session.beforeKey(keyIndex(kPassiveDesign));
    EXPECT_EQ(trimmedRow(asked, 3), " Source impedance ( < 10000 Ω) :");
    EXPECT_EQ(asked["cursor"], cursorAt(37, 3));

    const auto afterRefusals = session.beforeKey(keyIndex(refused));
    // Two refused entries give exactly two tones, and the prompt is still shown unchanged on row
    // 3.
    EXPECT_EQ(tones(afterRefusals) - tones(asked), 2);
    EXPECT_EQ(trimmedRow(afterRefusals, 3), " Source impedance ( < 10000 Ω) :");

    const auto configuration = session.beforeKey(keyIndex(accepted));
    // An accepted entry adds no tone; the echoed number is right-aligned after the prompt and the
    // configuration question follows on row 4.
    EXPECT_EQ(tones(configuration), tones(afterRefusals));
    EXPECT_EQ(trimmedRow(configuration, 3), " Source impedance ( < 10000 Ω) :    9999.99");
    EXPECT_EQ(trimmedRow(configuration, 4), " Configuration (T / Pi) :");
    EXPECT_EQ(session.run().status, 0);
}

// The typed x is shown but not kept: after the backspace the screen reads "12 ", the cursor is
// back on column 39 where the x stood, and Enter gives a source impedance of 12.
TEST(NumberField, BackspaceErasesTheLastCharacterOnScreenAndFromTheNumber) {
    const std::string typed = kPassiveDesign + "12x";
    const std::string erased = typed + "\b";
    DesignerSession session(erased + "\nTQ");

    EXPECT_EQ(textColumns(session.beforeKey(keyIndex(typed)), 3, 37, 39), "12x");
    const auto afterBackspace = session.beforeKey(keyIndex(erased));
    EXPECT_EQ(textColumns(afterBackspace, 3, 37, 39), "12 ");
    EXPECT_EQ(afterBackspace["cursor"], cursorAt(39, 3));
    const auto accepted = session.beforeKey(keyIndex(erased) + 1);
    EXPECT_EQ(textColumns(accepted, 3, 37, 39), "12 ");
    EXPECT_EQ(tones(accepted), tones(afterBackspace));

    const auto results = session.resultScreens();
    ASSERT_EQ(results.size(), 1u);
    // The result is searched as JSON text, so the quotes around the label are part of the match.
    EXPECT_NE(results[0].dump().find("\"Rin = 12.000\""), std::string::npos);
}

// The line is cleared together with the dialog as the result screen opens,
// so no recorded screen holds it: its number is checked where it is formed.
struct ExponentCase {
    const char* name;
    double ohm;
    const char* shown;
};

// Test output names the case by its name field.
void PrintTo(const ExponentCase& exponent, std::ostream* out) { *out << exponent.name; }

class OutputImpedance : public ::testing::TestWithParam<ExponentCase> {};

// 17 characters: a leading space, one digit, a point, ten decimals, E, a sign and two exponent
// digits, e.g. 0.25 becomes " 2.5000000000E-01".
TEST_P(OutputImpedance, IsWrittenIn17CharactersWithTenDecimalsAndATwoDigitExponent) {
    EXPECT_EQ(formatExponent(GetParam().ohm), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Ohms, OutputImpedance,
                         ::testing::Values(ExponentCase{"FiftyOhm", 50, " 5.0000000000E+01"},
                                           ExponentCase{"TransformedLoad", 18.79917, " 1.8799170000E+01"},
                                           ExponentCase{"HighestSource", 9999.99, " 9.9999900000E+03"},
                                           ExponentCase{"BelowOneOhm", 0.25, " 2.5000000000E-01"}),
                         [](const ::testing::TestParamInfo<ExponentCase>& info) { return info.param.name; });

// An active Chebyshev low-pass whose estimate is overridden by order 6 (three
// parts): the order text ends on row 4.
const std::string kThreeParts = "ATLP-0.5\n-50\nK1\n2\nPA6\n";

TEST(ActiveDialog, ThreePartsAreExplainedAndTheirValuesAskedFromTheLastPartToTheFirst) {
    const std::string chosen = kThreeParts + "C";
    const std::string thirdRefused = chosen + "0.0009\n";
    // Trace: 3.3 is taken for the 3rd part and 0.001 for the 2nd; 10000 is refused for the 1st
    // part (one tone), and 0.0004 is accepted there.
    const std::string values = thirdRefused + "3.3\n0.001\n10000\n0.0004\n";
    DesignerSession session(values + "2\nQ");

    const auto question = session.beforeKey(keyIndex(kThreeParts));
    EXPECT_EQ(trimmedRow(question, 5), " The filter will be split into 3 parts, i.e. it will contain 3 op. amps.");
    EXPECT_EQ(trimmedRow(question, 6), " The parts are numbered  i n   d i r e c t i o n  of signal.");
    EXPECT_EQ(trimmedRow(question, 8), " Do you want equal-value C or R in every part ?");

    const auto third = session.beforeKey(keyIndex(chosen));
    // Choosing C clears the question on row 8 before the values are asked.
    EXPECT_EQ(trimmedRow(third, 8), "");
    EXPECT_EQ(trimmedRow(third, 9), " choose for every part equal-value  capacitors C [nF] :");
    EXPECT_EQ(trimmedRow(third, 10), "  3rd part:");
    // The value is typed right after the "  3rd part:" label, at column 16.
    EXPECT_EQ(third["cursor"], cursorAt(16, 10));

    // The later parts' values must exceed 0.0009, the first part's only 0.
    const auto refused = session.beforeKey(keyIndex(thirdRefused));
    EXPECT_EQ(tones(refused) - tones(third), 1);
    EXPECT_EQ(refused["cursor"], cursorAt(16, 10));

    const auto amplification = session.beforeKey(keyIndex(values));
    EXPECT_EQ(tones(amplification) - tones(refused), 1);
    // The untrimmed row shows each part's echo in turn, with 0.0004 rounded to 0.000 at three
    // decimals.
    EXPECT_EQ(textRow(amplification, 10),
              "  3rd part:      3.300 nF;   2nd part:      0.001 nF;  1st part:      0.000 nF; ");
    EXPECT_EQ(trimmedRow(amplification, 13), " choose amplification of op. amps :");
    EXPECT_EQ(session.run().status, 0);
}

// An active Chebyshev low-pass of order 3 (one part) in kHz.
const std::string kOnePart = "ATLP-1\n-30\nK1\n3\nPN";

// Order 3 makes a single part, so the question and the value prompt carry no part ordinal.
TEST(ActiveDialog, OnePartAsksOneValueWithoutOrdinalsAndAnAmplificationBetween0And10000) {
    const std::string chosen = kOnePart + "R";
    const std::string value = chosen + "10\n";
    const std::string amplification = value + "0\n10000\n";
    DesignerSession session(amplification + "2\nQ");

    const auto question = session.beforeKey(keyIndex(kOnePart));
    EXPECT_EQ(trimmedRow(question, 4), " Do you want equal-value C or R ?");
    EXPECT_EQ(trimmedRow(question, 5), "");

    const auto asked = session.beforeKey(keyIndex(chosen));
    EXPECT_EQ(trimmedRow(asked, 5), " choose equal-value  resistors R [kΩ] :");
    // The value field starts at column 44, right after the prompt.
    EXPECT_EQ(asked["cursor"], cursorAt(44, 5));

    const auto echoed = session.beforeKey(keyIndex(value));
    EXPECT_EQ(trimmedRow(echoed, 5), " choose equal-value  resistors R [kΩ] :     10.000 kΩ;");
    EXPECT_EQ(trimmedRow(echoed, 7), " choose amplification of op. amps :");

    const auto refused = session.beforeKey(keyIndex(amplification));
    // Amplifications of 0 and 10000 each cost one tone; 2 is then accepted and exactly one result
    // screen follows.
    EXPECT_EQ(tones(refused) - tones(echoed), 2);
    EXPECT_EQ(session.resultScreens().size(), 1u);
    EXPECT_EQ(session.run().status, 0);
}

// S opens the store dialog on a fresh folder, which reports that no .OBR file exists; the typed
// name T ends at column 46, with the cursor at 47.
TEST(StoreDialog, TheNameIsTypedFromColumn46AndThenOfferedWithItsExtension) {
    const std::string design = "PBLP-3\n-15\nK1\n2\nPN50\nT";
    const std::string typed = design + "ST";
    DesignerSession session(typed + "\nY\x1b");

    const auto name = session.beforeKey(keyIndex(typed));
    EXPECT_EQ(trimmedRow(name, 1), "   There is no file *.OBR on disk.");
    EXPECT_EQ(textColumns(name, 2, 1, 46), "Name of the file to store the picture :      T");
    EXPECT_EQ(name["cursor"], cursorAt(47, 2));
    // After Enter, the name is offered back with .OBR added for the Y/N answer.
    EXPECT_EQ(trimmedRow(session.beforeKey(keyIndex(typed) + 1), 2), "T.OBR ? (Y/N)");
    EXPECT_EQ(session.run().status, 0);
}

}  // namespace
}  // namespace varnel
