// Draws a result-like screen (title, symbols of every kind, value labels,
// frequencies, status line) and records it as a running program would. The
// recording stays in the build folder (tests/result_screen_<adapter>/) to be
// looked at as a picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_title.h"
#include "designer/graphics/schematic_symbols.h"
#include "designer/graphics/value_label.h"
#include "platform/cp437.h"
#include "platform/recorder.h"
#include "shared/glyph_table.h"
#include "tests/support/adapter_names.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

// toPc converts the UTF-8 literal into the PC character set before drawing, so the µ and Ω in the
// labels reach the adapter font.
void text(Pc& pc, int x, int y, const char* utf8) { pc.graphics.outTextXY(x, y, platform::toPc(utf8)); }

// A third-order T low-pass ladder followed by one op-amp section.
void drawSchematic(Pc& pc, PenPosition& pen) {
    // Each Draw call returns the pen coordinate where its element ends along its own direction,
    // and the caller stores it back. Subtracting 10 after a wire steps back to a tap point for the
    // branch that follows.
    pen = {120, 150};
    DrawTerminal(pc, pen.x - 14, pen.y);
    pc.graphics.line(pen.x - 10, pen.y, pen.x, pen.y);
    pen.x = DrawWire(pc, pen, 22);
    pen.x = DrawInductorHorizontal(pc, pen, 1);
    pen.x = DrawWire(pc, pen, 20) - 10;  // shunt tap
    pen.y = DrawBranchDown(pc, pen);
    pen.y = DrawCapacitorVertical(pc, pen, 2);
    pen.y = DrawGround(pc, pen);
    // After a shunt branch the pen goes back to the main line at y 150, 10 pixels right of the
    // tap.
    pen = {pen.x + 10, 150};
    pen.x = DrawInductorHorizontal(pc, pen, 3);
    pen.x = DrawWire(pc, pen, 20) - 10;
    pen.x = DrawResistorHorizontal(pc, pen, 2);
    // DrawBranchUp returns the end of the branch, and the extra 43 moves the pen that much higher,
    // so the capacitor is drawn above the line.
    pen.y = DrawBranchUp(pc, pen) - 43;
    pen.y = DrawCapacitorVertical(pc, pen, 1);
    pen.x = DrawWire(pc, pen, 20) - 10;
    pen.x = DrawCapacitorHorizontal(pc, pen, 4);
    pen.y = DrawBranchDown(pc, pen);
    pen.y = DrawResistorVertical(pc, pen, 1);
    pen.y = DrawGround(pc, pen);
    pen.y = 150;
    pen.x = DrawWire(pc, pen, 20);
    // The amplifier is drawn 40 pixels past the wire end, and the pen skips over it by the same
    // 40.
    DrawAmplifier(pc, pen.x + 40, 150);
    pen.x += 40;
    pen.x = DrawWire(pc, pen, 10);
    pen.y = DrawBranchUp(pc, pen);
    // Feedback path: up 43 pixels from the branch, then 126 pixels left, back over the amplifier's
    // input.
    pc.graphics.line(pen.x, pen.y, pen.x, pen.y - 43);
    pc.graphics.line(pen.x, pen.y - 43, pen.x - 126, pen.y - 43);
    pen.y = 150;
    pen.x = DrawWire(pc, pen, 20);
    DrawTerminal(pc, pen.x + 2, pen.y);
    pen = {pen.x + 40, 150};
    pen.x = DrawWire(pc, pen, 20) - 10;
    pen.y = DrawBranchDown(pc, pen);
    pen.y = DrawInductorVertical(pc, pen, 5);
    pen.y = DrawGround(pc, pen);
    pen = {pen.x + 40, 150};
    DrawNodeThrough(pc, pen);
    DrawNode(pc, pen.x + 20, pen.y);
}

void drawListing(Pc& pc, PenPosition& pen) {
    pen = {30, 260};
    // DrawValueLabel moves the pen down itself, so each column needs only its starting point. For
    // example, 6.3611609e-6 is listed as "C2 =   6.361 µF", the line the test looks for.
    DrawValueLabel(pc, pen, 'L', 1, 0.0079514512);
    DrawValueLabel(pc, pen, 'C', 2, 6.3611609e-6);
    DrawValueLabel(pc, pen, 'L', 3, 0.0079514512);
    pen = {250, 260};
    DrawValueLabel(pc, pen, 'R', 1, 15000);
    DrawValueLabel(pc, pen, 'R', 2, 1.5e6);
    DrawValueLabel(pc, pen, 'C', 4, 2.2e-10);
    text(pc, 450, 270, "f1 =   1.000 kHz");
    text(pc, 450, 286, "f2 =   2.000 kHz");
}

class ResultScreen : public ::testing::TestWithParam<platform::AdapterKind> {};

TEST_P(ResultScreen, IsRecordedAsAPictureWithItsTexts) {
    programGlyphTable() = GlyphTable{};
    auto pc = testing::makeScriptedPc("");
    pc->graphics = platform::GraphicsAdapter(GetParam());
    DesignState state;
    rememberGlyphSource(*pc, programGlyphTable());
    startupCheck(*pc, state);
    switchScreen(*pc, state, 'A');
    state.approximation = filter::Approximation::Chebyshev;
    state.responseName = "low-pass";

    switchScreen(*pc, state, 'G');
    DrawResultTitle(*pc, state, 3);
    text(*pc, 140, 55, "Rin =  50.000");
    drawSchematic(*pc, state.pen);
    drawListing(*pc, state.pen);
    showStatus(*pc, "Save on disk / Change requirements / Quit");

    // startupCheck sets driver 9 for VGA, so with the two parameters anything else is the EGA-mono
    // run.
    const auto name = std::string("result_screen_") + (state.graphDriver == 9 ? "vga" : "egamono");
    const auto directory = testing::buildDir() / "tests" / name;
    std::filesystem::remove_all(directory);
    // Snapshot 0 writes 0000.json and 0000.png into the directory, which was emptied just before.
    platform::Recorder(directory).snapshot(*pc, 0);

    const auto json = testing::readJson(directory / "0000.json");
    EXPECT_EQ(json["mode"], "graphics");
    EXPECT_EQ(json["height"], pc->graphics.height());
    // The first text is the title: the approximation's name, the order as "3rd" and the response
    // name, drawn at size 2.
    EXPECT_EQ(json["texts"][0]["text"], " Tchebychev  3rd order low-pass");
    EXPECT_EQ(json["texts"][0]["size"], 2);
    // The last text drawn is the status line, in yellow.
    EXPECT_EQ(json["texts"].back()["color"], 14);
    bool listed = false;
    for (const auto& entry : json["texts"]) listed = listed || entry["text"] == "C2 =   6.361 µF";
    EXPECT_TRUE(listed);
    // A PNG over 1000 bytes only shows that a real picture was written.
    EXPECT_GT(std::filesystem::file_size(directory / "0000.png"), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ResultScreen,
                         ::testing::Values(platform::AdapterKind::Vga, platform::AdapterKind::EgaMono),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace varnel
