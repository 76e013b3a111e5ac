#include "designer/active/active_dialog.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// µF and MΩ go with frequencies in Hz, nF and kΩ with frequencies in kHz.
TEST(PartValueInBaseUnits, ConvertsMicroAndNanoFaradsAndMegaAndKiloOhms) {
    const struct {
        Real typed;
        filter::EqualParts equal;
        const char* capacitanceUnit;
        Real expected;
    } cases[] = {
        {4.7, filter::EqualParts::Capacitors, "nF", 4.7e-9},
        {10, filter::EqualParts::Capacitors, "µF", 1e-5},
        {22, filter::EqualParts::Resistors, "nF", 22000},
        {1.5, filter::EqualParts::Resistors, "µF", 1.5e6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(partValueInBaseUnits(c.typed, c.equal, c.capacitanceUnit), c.expected, 1e-12 * c.expected)
            << c.typed << " " << c.capacitanceUnit;
}

}  // namespace
}  // namespace varnel
