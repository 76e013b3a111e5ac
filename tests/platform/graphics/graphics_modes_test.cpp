/*
 * Tests how the adapter kind is chosen and what each opened mode reports. The kind comes from
 * VARNEL_ADAPTER or from the constructor and fixes the driver and mode that detection returns;
 * initGraph then opens a mode whose height, largest coordinates and default colour are checked,
 * and restoreCrtMode leaves graphics again. Drivers and modes the adapter lacks are refused with
 * invalid_argument.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/graphics_adapter.h"

namespace varnel::platform {
namespace {

struct AdapterCase {
    const char* name;
    AdapterKind kind;
    int driver;
    int mode;
};

class Adapters : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(Adapters, EnvironmentChoosesWhatDetectionReports) {
    const auto& adapter = GetParam();
    ::setenv("VARNEL_ADAPTER", adapter.name, 1);
    EXPECT_EQ(adapterKindFromEnvironment(), adapter.kind);
    const auto detected = GraphicsAdapter().detectGraph();
    ::unsetenv("VARNEL_ADAPTER");
    EXPECT_EQ(detected.driver, adapter.driver);
    EXPECT_EQ(detected.mode, adapter.mode);
    // An adapter built with an explicit kind detects the same driver without the environment
    // variable.
    EXPECT_EQ(GraphicsAdapter(adapter.kind).detectGraph().driver, adapter.driver);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, Adapters,
                         ::testing::Values(AdapterCase{"vga", AdapterKind::Vga, 9, 2},
                                           AdapterCase{"ega", AdapterKind::Ega, 3, 1},
                                           AdapterCase{"egamono", AdapterKind::EgaMono, 5, 3},
                                           AdapterCase{"cga", AdapterKind::Cga, 1, 4},
                                           AdapterCase{"hercules", AdapterKind::Hercules, 7, 0},
                                           AdapterCase{"ega64", AdapterKind::Ega64, 4, 1}));

TEST(GraphicsModes, VgaIsTheDefaultAdapterAndUnknownNamesAreRefused) {
    ::unsetenv("VARNEL_ADAPTER");
    EXPECT_EQ(adapterKindFromEnvironment(), AdapterKind::Vga);
    ::setenv("VARNEL_ADAPTER", "svga", 1);
    // Both construction and detection sit inside the check, so the throw may come from either.
    EXPECT_THROW(GraphicsAdapter().detectGraph(), std::runtime_error);
    ::unsetenv("VARNEL_ADAPTER");
}

struct ModeCase {
    int driver, mode, height, defaultColor;
};

class Modes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Modes, OpenWithTheirRowsAndLargestColour) {
    const auto& mode = GetParam();
    GraphicsAdapter graphics(AdapterKind::Vga);
    EXPECT_FALSE(graphics.active());
    graphics.initGraph(mode.driver, mode.mode);
    EXPECT_TRUE(graphics.active());
    EXPECT_EQ(graphics.height(), mode.height);
    EXPECT_EQ(graphics.getMaxX(), 639);
    EXPECT_EQ(graphics.getMaxY(), mode.height - 1);
    EXPECT_EQ(graphics.color(), mode.defaultColor);
    graphics.restoreCrtMode();
    EXPECT_FALSE(graphics.active());
}

// The monochrome EGA case has largest colour 1 rather than 15.
INSTANTIATE_TEST_SUITE_P(EgaVga, Modes,
                         ::testing::Values(ModeCase{9, 2, 480, 15}, ModeCase{9, 1, 350, 15}, ModeCase{3, 1, 350, 15},
                                           ModeCase{3, 0, 200, 15}, ModeCase{5, 3, 350, 1}));

TEST(GraphicsModes, ModesTheDriverLacksAreRefused) {
    GraphicsAdapter graphics(AdapterKind::Vga);
    // A CGA driver is refused on a VGA adapter, and once the EGA driver is open setGraphMode
    // refuses a mode that driver lacks.
    EXPECT_THROW(graphics.initGraph(kCgaDriver, 4), std::invalid_argument);
    EXPECT_THROW(graphics.initGraph(kVgaDriver, 3), std::invalid_argument);
    graphics.initGraph(kEgaDriver, 1);
    EXPECT_THROW(graphics.setGraphMode(2), std::invalid_argument);
}

}  // namespace
}  // namespace varnel::platform
