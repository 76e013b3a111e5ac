/*
 * Tests the graphics side of the designer: startupCheck choosing driver, mode and picture buffers
 * from the fitted adapter; initGraphics with an injected allocator; switchScreen between text
 * ('A') and graphics ('G'); saving and restoring the picture; and the status line. Refusals end
 * the program by throwing ProgramEnd, which endStatus turns into the status it carried. The
 * program glyph table is process-wide state that switchScreen installs and removes, so the fixture
 * resets it before and after each test. Tests that need graphics call startupCheck before any
 * switchScreen.
 */
#include "designer/graphics/graphics_mode.h"

#include <gtest/gtest.h>

#include "platform/pc_font.h"
#include "shared/glyph_table.h"
#include "tests/platform/graphics/frame_art.h"
#include "tests/support/adapter_names.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using platform::AdapterKind;
using platform::ProgramEnd;

class GraphicsModeTest : public ::testing::Test {
protected:
    // programGlyphTable returns a shared reference, so without this reset a table installed by one
    // test would carry into the next.
    void SetUp() override { programGlyphTable() = GlyphTable{}; }
    void TearDown() override { programGlyphTable() = GlyphTable{}; }

    // Replaces the adapter of the scripted Pc; it must run before startupCheck, which reads it.
    void fit(AdapterKind kind) { pc->graphics = platform::GraphicsAdapter(kind); }

    // Runs `step` and returns the exit status it ended the program with.
    template <typename Step>
    std::optional<int> endStatus(Step&& step) {
        try {
            step();
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return std::nullopt;
    }

    std::unique_ptr<Pc> pc = testing::makeScriptedPc("");
    DesignState state;
};

// An accepted adapter with the driver number, mode and screen height startupCheck is expected to
// produce for it.
struct AcceptedCase {
    AdapterKind kind;
    int driver, mode, height;
};

// Lets PrintToStringParamName name each instance after the adapter kind.
void PrintTo(const AcceptedCase& adapter, std::ostream* out) { platform::PrintTo(adapter.kind, out); }

class AcceptedAdapters : public GraphicsModeTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedAdapters, OpenGraphicsAndAllocateBothPictureHalves) {
    const auto& adapter = GetParam();
    fit(adapter.kind);
    startupCheck(*pc, state);
    EXPECT_EQ(state.graphDriver, adapter.driver);
    EXPECT_EQ(state.graphMode, adapter.mode);
    EXPECT_EQ(pc->graphics.height(), adapter.height);
    EXPECT_TRUE(pc->graphics.active());
    // Both picture halves span x 18 to 620: the upper covers rows 0 to 200 and the lower rows 201
    // to 400. Each buffer is sized by imageSize for its rectangle, on EGA too, although that
    // screen is only 350 rows high.
    EXPECT_EQ(state.pictures.pictureSplitRow, 200);
    EXPECT_EQ(state.pictures.upperPicture.size(), pc->graphics.imageSize(18, 0, 620, 200));
    EXPECT_EQ(state.pictures.lowerPicture.size(), pc->graphics.imageSize(18, 201, 620, 400));
}

INSTANTIATE_TEST_SUITE_P(EgaVga, AcceptedAdapters,
                         ::testing::Values(AcceptedCase{AdapterKind::Vga, 9, 2, 480},
                                           AcceptedCase{AdapterKind::Ega, 3, 1, 350},
                                           AcceptedCase{AdapterKind::EgaMono, 5, 3, 350}),
                         ::testing::PrintToStringParamName());

class RefusedAdapters : public GraphicsModeTest, public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(RefusedAdapters, EndWithImproperGraphicCard) {
    fit(GetParam());
    // Status 0 follows the message at row 10, column 18 (substr is zero-based). The cursor is left
    // just past its 22 characters at column 40, graphics stays closed and no picture is allocated.
    EXPECT_EQ(endStatus([&] { startupCheck(*pc, state); }), 0);
    EXPECT_EQ(testing::screenRow(*pc, 10).substr(17, 22), "Improper graphic card.");
    EXPECT_EQ(pc->console.column(), 18 + 22);
    EXPECT_FALSE(pc->graphics.active());
    EXPECT_TRUE(state.pictures.upperPicture.empty());
}

INSTANTIATE_TEST_SUITE_P(CgaHerculesEga64, RefusedAdapters,
                         ::testing::Values(AdapterKind::Cga, AdapterKind::Hercules, AdapterKind::Ega64),
                         ::testing::PrintToStringParamName());

class MissingPictureBuffer : public GraphicsModeTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissingPictureBuffer, EndsOnTheTextScreenWithInsufficientMemory) {
    int calls = 0;
    const int failingCall = GetParam();
    // Fails the GetParam-th request (1 is the upper half, 2 the lower) and passes the others to
    // allocatePicture.
    const PictureAllocator allocate = [&](std::vector<std::uint8_t>& buffer, std::size_t bytes) {
        return ++calls != failingCall && allocatePicture(buffer, bytes);
    };
    // Sets the VGA driver and mode directly, so initGraphics runs without startupCheck.
    state.graphDriver = platform::kVgaDriver;
    state.graphMode = 2;
    EXPECT_EQ(endStatus([&] { initGraphics(*pc, state, allocate); }), 0);
    // Holds for both parameters, so even a failed first request does not stop the second.
    EXPECT_EQ(calls, 2);  // both halves are asked for before giving up
    EXPECT_FALSE(pc->graphics.active());
    EXPECT_EQ(testing::screenRow(*pc, 10).substr(17, 20), "Insufficient memory.");
}

INSTANTIATE_TEST_SUITE_P(UpperOrLower, MissingPictureBuffer, ::testing::Values(1, 2));

// The first 'G' installs the glyph table. A second 'G' after drawing leaves no pixel set and
// resets the colour to 15. Table byte i is compared with kGlyphs8x8 byte 1024 + i, so the table
// holds the 8x8 font from byte 1024 on. That the flipped byte stays flipped shows the table is not
// refilled, and upperGlyphs still points into it.
TEST_F(GraphicsModeTest, GraphicsScreenIsClearedAtEverySwitchAndTheGlyphsCopiedOnce) {
    startupCheck(*pc, state);
    switchScreen(*pc, state, 'G');
    EXPECT_TRUE(programGlyphTable().installed);
    pc->graphics.setColor(4);
    pc->graphics.line(0, 0, 100, 100);
    programGlyphTable().glyphs[1000] ^= 0xFF;  // a refill would undo this
    switchScreen(*pc, state, 'G');
    EXPECT_EQ(testing::countSet(pc->graphics), 0);
    EXPECT_EQ(pc->graphics.color(), 15);
    EXPECT_NE(programGlyphTable().glyphs[1000], platform::kGlyphs8x8[1024 + 1000]);
    EXPECT_EQ(pc->graphics.upperGlyphs(), programGlyphTable().glyphs.data());
}

TEST_F(GraphicsModeTest, TextSwitchClearsTheTextScreenAndRemovesTheGlyphs) {
    startupCheck(*pc, state);
    // Gives the adapter a glyph source whose pointer is recorded as `standard` before any switch.
    rememberGlyphSource(*pc, programGlyphTable());
    const auto* standard = pc->graphics.upperGlyphs();
    pc->console.textBackground(7);
    pc->console.write("dialog");
    switchScreen(*pc, state, 'A');  // without a graphics screen before it
    EXPECT_EQ(pc->graphics.upperGlyphs(), standard);
    EXPECT_EQ(testing::screenRow(*pc, 1).substr(0, 6), "      ");
    // The high nibble of the attribute is the background, so the cleared cells carry background 7.
    EXPECT_EQ(pc->console.cell(1, 1).attribute >> 4, 7);
    switchScreen(*pc, state, 'G');
    switchScreen(*pc, state, 'A');
    EXPECT_FALSE(pc->graphics.active());
    EXPECT_FALSE(programGlyphTable().installed);
    EXPECT_EQ(pc->graphics.upperGlyphs(), standard);
    // A letter that is neither 'A' nor 'G' leaves graphics closed.
    switchScreen(*pc, state, 'X');
    EXPECT_FALSE(pc->graphics.active());
}

// On EGA the saved picture reaches row 400, beyond the 350 rows shown. Row 390 is written through
// all planes with byte 40 set to 0xFF, pixels 320 to 327, and still comes back after the round
// trip. The pixel at (0,0) lies outside the picture, so the switch clears it and the restore does
// not bring it back. The restore leaves colour 1 and palette entry 0 at light grey (170,170,170).
TEST_F(GraphicsModeTest, SavedPictureComesBackInBlueOnLightGreyIncludingRowsBelowTheEgaScreen) {
    fit(AdapterKind::Ega);
    startupCheck(*pc, state);
    switchScreen(*pc, state, 'G');
    pc->graphics.setColor(1);
    pc->graphics.line(18, 0, 620, 200);
    pc->graphics.line(18, 201, 620, 349);
    std::array<std::uint8_t, 80> row{};
    row[40] = 0xFF;
    pc->graphics.writeRowAllPlanes(390, row);
    pc->graphics.line(0, 0, 17, 0);  // outside the saved picture
    const auto before = testing::frameArt(pc->graphics, 18, 0, 620, 400);
    saveScreen(*pc, state);
    switchScreen(*pc, state, 'G');
    restoreScreen(*pc, state);
    EXPECT_EQ(testing::frameArt(pc->graphics, 18, 0, 620, 400), before);
    EXPECT_EQ(pc->graphics.pixel(0, 0), 0);
    EXPECT_EQ(pc->graphics.color(), 1);
    EXPECT_EQ(pc->graphics.shownPalette()[0], (platform::Rgb{170, 170, 170}));
}

// The status text is centred both ways on (320,472) in yellow (14). clearStatus removes the texts
// and blanks rows 467 to 479, thirteen rows, but not the white line on row 466 drawn just above
// them. It leaves a full-screen viewport without clipping.
TEST_F(GraphicsModeTest, StatusLineIsWrittenInYellowAndClearedWithItsThirteenRows) {
    startupCheck(*pc, state);
    switchScreen(*pc, state, 'G');
    pc->graphics.line(0, 466, 639, 466);
    pc->graphics.line(0, 479, 639, 479);
    showStatus(*pc, "Save on disk");
    const auto& status = pc->graphics.texts().back();
    EXPECT_EQ(status.x, 320);
    EXPECT_EQ(status.y, 472);
    EXPECT_EQ(status.color, 14);
    EXPECT_EQ(pc->graphics.horizontalJustify(), platform::HorizontalJustify::Centre);
    EXPECT_EQ(pc->graphics.verticalJustify(), platform::VerticalJustify::Centre);
    EXPECT_EQ(pc->graphics.pixel(273, 468), 14);  // top of the S, the text centred on (320, 472)
    clearStatus(*pc);
    EXPECT_TRUE(pc->graphics.texts().empty());
    EXPECT_TRUE(testing::setPixels(pc->graphics, 0, 467, 639, 479).empty());
    EXPECT_EQ(pc->graphics.pixel(0, 466), 15);
    const auto& viewPort = pc->graphics.viewPort();
    EXPECT_EQ(viewPort.top, 0);
    EXPECT_EQ(viewPort.bottom, 479);
    EXPECT_FALSE(viewPort.clip);
}

}  // namespace
}  // namespace varnel
