#include "shared/glyph_table.h"

#include <gtest/gtest.h>

#include "platform/pc_font.h"
#include "tests/platform/graphics/frame_art.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using platform::kGlyphs8x8;

class GlyphTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc->graphics.initGraph(platform::kVgaDriver, 2);
        // A system glyph source that differs from the standard one, so that
        // copies from it can be told apart.
        for (std::size_t i = 0; i < system.size(); ++i) system[i] = static_cast<std::uint8_t>(i * 7 + 1);
        pc->graphics.setUpperGlyphs(system.data());
        rememberGlyphSource(*pc, table);
    }

    std::vector<std::string> drawn(const char* pcText) {
        pc->graphics.setGraphMode(2);
        pc->graphics.outTextXY(0, 0, pcText);
        return testing::frameArt(pc->graphics, 0, 0, 7, 7);
    }

    std::unique_ptr<Pc> pc = testing::makeScriptedPc("");
    std::array<std::uint8_t, 1024> system{};
    GlyphTable table;
};

TEST_F(GlyphTableTest, InstalledTableDrawsCodeOneTwentyEightAsCHacek) {
    installGlyphs(*pc, table);
    EXPECT_TRUE(table.filled);
    EXPECT_TRUE(table.installed);
    EXPECT_EQ(drawn("\x80"), (std::vector<std::string>{
                                 ".##..##.",
                                 "..####..",
                                 ".##..##.",
                                 "##......",
                                 "##......",
                                 ".##..##.",
                                 "..####..",
                                 "........",
                             }));
}

TEST_F(GlyphTableTest, CodesAboveOneSeventyThreeAreCopiedFromThePreviousTable) {
    installGlyphs(*pc, table);
    EXPECT_TRUE(std::equal(table.glyphs.begin() + 368, table.glyphs.end(), system.begin() + 368));
    EXPECT_EQ(pc->graphics.upperGlyphs(), table.glyphs.data());
}

TEST_F(GlyphTableTest, TheCopyIsMadeOnlyAtTheFirstInstall) {
    installGlyphs(*pc, table);
    restoreGlyphs(*pc, table);
    system[1000] ^= 0xFF;
    installGlyphs(*pc, table);
    EXPECT_NE(table.glyphs[1000], system[1000]);
}

TEST_F(GlyphTableTest, RestoreGivesBackThePreviousTableOnlyWhenInstalled) {
    restoreGlyphs(*pc, table);
    EXPECT_EQ(pc->graphics.upperGlyphs(), system.data());
    EXPECT_FALSE(table.filled);
    installGlyphs(*pc, table);
    restoreGlyphs(*pc, table);
    EXPECT_FALSE(table.installed);
    EXPECT_EQ(pc->graphics.upperGlyphs(), system.data());
}

TEST_F(GlyphTableTest, ProgramEndPutsBackThePreviousTableWhateverIsInstalled) {
    installGlyphs(*pc, table);
    putBackGlyphSource(*pc, table);
    EXPECT_EQ(pc->graphics.upperGlyphs(), system.data());
    EXPECT_FALSE(table.installed);
}

TEST(GlyphTableStandard, WithTheStandardGlyphsCodeTwoThirtyFourStaysTheOmega) {
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    GlyphTable table;
    rememberGlyphSource(*pc, table);
    installGlyphs(*pc, table);
    pc->graphics.outTextXY(0, 0, "\xEA\x41");
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool omega = kGlyphs8x8[234 * 8 + row] & (0x80 >> column);
            const bool letterA = kGlyphs8x8['A' * 8 + row] & (0x80 >> column);
            EXPECT_EQ(pc->graphics.pixel(column, row) != 0, omega);
            EXPECT_EQ(pc->graphics.pixel(8 + column, row) != 0, letterA);
        }
    }
}

}  // namespace
}  // namespace varnel
