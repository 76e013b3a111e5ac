// Lettering found in the pixels of a screen whose texts were not drawn as
// texts: a result screen copied as an image, the way a stored picture comes
// back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_adapter.h"
#include "platform/terminal_lettering.h"

namespace varnel::platform {
namespace {

// Both the drawn screen and its copy come from this helper, so the copy starts with the same
// adapter, mode and background colour 7 as the original.
GraphicsAdapter screen() {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setBkColor(7);
    return graphics;
}

// The pixels of `drawn` on a fresh screen, without its texts.
GraphicsAdapter copied(const GraphicsAdapter& drawn) {
    // imageSize sizes the buffer for the rectangle (0,0)-(639,479), and getImage fills it.
    // putImage in Copy mode then carries only pixels onto a fresh screen, so none of the drawn
    // texts' records come along.
    std::vector<std::uint8_t> image(drawn.imageSize(0, 0, 639, 479));
    drawn.getImage(0, 0, 639, 479, image);
    auto copy = screen();
    copy.putImage(0, 0, image, PutMode::Copy);
    return copy;
}

// Converts each found text from the PC code page back to UTF-8, so results compare directly with
// literals such as "µF".
std::vector<std::string> texts(const std::vector<DrawnText>& found) {
    std::vector<std::string> all;
    for (const auto& text : found) all.push_back(fromPc(text.text));
    return all;
}

TEST(Lettering, WordsOfAResultScreenAreFoundWithTheirPlaceColourAndSize) {
    auto drawn = screen();
    drawn.setColor(4);
    drawn.setTextStyle(2);
    // The leading space leaves no pixels, so the found title starts one size-2 character (16
    // pixels) to the right of 80 and lacks that space.
    drawn.outTextXY(80, 10, " Butherworth  3rd order low-pass");
    drawn.setColor(1);
    drawn.setTextStyle(1);
    drawn.outTextXY(30, 260, "L1 =   7.951 " + toPc("mH"));
    drawn.outTextXY(250, 260, "C2 =   6.361 " + toPc("µF"));
    // The line and the circle are marks that are not lettering and must not turn up among the
    // found texts.
    drawn.line(100, 150, 500, 150);
    drawn.circle(300, 200, 20);
    const auto copy = copied(drawn);
    // Precondition: the copy holds no text records, so anything recognised below came from pixels
    // alone.
    ASSERT_TRUE(copy.texts().empty());

    const auto found = recognisedTexts(copy);
    EXPECT_EQ(texts(found), (std::vector<std::string>{"Butherworth  3rd order low-pass", "L1 =   7.951 mH",
                                                      "C2 =   6.361 µF"}));
    // Checked before found[0] and found[1] are indexed.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].size, 2);
    EXPECT_EQ(found[0].color, 4);
    EXPECT_EQ(found[0].left, 80 + 16);
    EXPECT_EQ(found[1].size, 1);
    EXPECT_EQ(found[1].color, 1);
    EXPECT_EQ(found[1].left, 30);
    EXPECT_EQ(found[1].top, 260);
}

TEST(Lettering, TextsDrawnAsTextsAndLoneMarksAreNotFoundAgain) {
    auto drawn = screen();
    drawn.setColor(1);
    drawn.outTextXY(30, 30, "Rin = 50.000");
    drawn.outTextXY(200, 200, "x");
    drawn.outTextXY(200, 300, ". - .");
    // Pixels covered by recorded texts are not read again. After copying, the lone "x" and ". - ."
    // are not reported, and only the full line is.
    EXPECT_TRUE(recognisedTexts(drawn).empty()) << "drawn as a text already";
    EXPECT_EQ(texts(recognisedTexts(copied(drawn))), (std::vector<std::string>{"Rin = 50.000"}));
}

}  // namespace
}  // namespace varnel::platform
