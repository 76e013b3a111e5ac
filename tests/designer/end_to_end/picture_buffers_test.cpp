// What Save captures: a design run in this process up to its closing
// prompt, and again with S, so that the picture buffers can be laid over
// the result screen that was shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/flow/main_loop.h"
#include "designer/graphics/graphics_mode.h"
#include "shared/glyph_table.h"
#include "tests/support/adapter_names.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using platform::AdapterKind;
using platform::GraphicsAdapter;

// The picture: columns 18..620 of rows 0..400.
constexpr int kLeft = 18, kRight = 620, kBottom = 400;
constexpr int kStatusRows = 13;

// A passive Butterworth band-reject of order 10, whose listing reaches
// row 398; the keys end at the closing prompt.
const std::string kDesign = "PBBRP-1\n-40\nK1\n2\n3\n5\nPA10\n75\nP";

using Picture = std::vector<std::uint8_t>;

Picture pictureOf(const GraphicsAdapter& graphics) {
    Picture picture;
    for (int y = 0; y <= kBottom; ++y)
        for (int x = kLeft; x <= kRight; ++x) picture.push_back(graphics.pixel(x, y));
    return picture;
}

// Rows first..last of a picture set to the background.
void blankRows(Picture& picture, int first, int last) {
    const int width = kRight - kLeft + 1;
    for (int y = first; y <= last && y <= kBottom; ++y)
        std::fill_n(picture.begin() + static_cast<std::ptrdiff_t>(y) * width, width, 0);
}

int yellowPixelsInRows(const Picture& picture, int first, int last) {
    const int width = kRight - kLeft + 1;
    int count = 0;
    for (int y = first; y <= last && y <= kBottom; ++y)
        for (int x = 0; x < width; ++x) count += picture[static_cast<std::size_t>(y) * width + x] == 14;
    return count;
}

class PictureBuffers : public ::testing::TestWithParam<AdapterKind> {
protected:
    void SetUp() override { programGlyphTable() = GlyphTable{}; }
    void TearDown() override { programGlyphTable() = GlyphTable{}; }

    // Runs designer with `keys` until they end.
    std::unique_ptr<Pc> runDesigner(const std::string& keys, DesignState& state) {
        auto pc = testing::makeScriptedPc(keys);
        pc->graphics = GraphicsAdapter(GetParam());
        EXPECT_TRUE(testing::runUntilKeysEnd([&] { varnel::runDesigner(*pc, state); }));
        programGlyphTable() = GlyphTable{};
        return pc;
    }
};

TEST_P(PictureBuffers, HoldTheResultScreenAsShownWithoutTheStatusLine) {
    DesignState shownState;
    const auto shown = runDesigner(kDesign, shownState);
    ASSERT_TRUE(shown->graphics.active());
    ASSERT_EQ(shown->graphics.texts().back().text, "Save on disk / Change requirements / Quit");
    const int maxY = shown->graphics.getMaxY();
    Picture expected = pictureOf(shown->graphics);
    if (maxY <= kBottom) {
        // On the 350-row screens the prompt lies inside the picture.
        EXPECT_GT(yellowPixelsInRows(expected, maxY - kStatusRows + 1, maxY), 0);
        blankRows(expected, maxY - kStatusRows + 1, maxY);
    }

    DesignState saved;
    runDesigner(kDesign + "S", saved);

    // The buffers put back on a cleared graphics screen.
    auto viewer = testing::makeScriptedPc("");
    viewer->graphics = GraphicsAdapter(GetParam());
    DesignState viewed;
    startupCheck(*viewer, viewed);
    switchScreen(*viewer, viewed, 'G');
    viewed.pictures = saved.pictures;
    restoreScreen(*viewer, viewed);
    const Picture restored = pictureOf(viewer->graphics);
    EXPECT_EQ(yellowPixelsInRows(restored, 0, kBottom), 0);
    const auto difference = std::mismatch(restored.begin(), restored.end(), expected.begin());
    EXPECT_TRUE(difference.first == restored.end())
        << "first difference at row " << (difference.first - restored.begin()) / (kRight - kLeft + 1);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PictureBuffers, ::testing::Values(AdapterKind::Vga, AdapterKind::Ega),
                         [](const auto& info) { return info.param == AdapterKind::Vga ? "Vga" : "Ega"; });

}  // namespace
}  // namespace varnel
