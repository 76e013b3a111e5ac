/*
 * Manages the graphics adapter for designer: detecting it and allocating the two picture buffers
 * at start-up, and switching between text and graphics screens. It also captures and redraws the
 * result picture and writes and clears the status line at the bottom of the screen. The picture is
 * kept as two halves split at row 200, and saveScreen and restoreScreen must use the same split as
 * the allocation.
 */
#include "designer/graphics/graphics_mode.h"

#include <new>

#include "platform/cp437.h"
#include "shared/glyph_table.h"

namespace varnel {
namespace {

using platform::HorizontalJustify;
using platform::VerticalJustify;

// The picture halves: x 18..620, rows 0..split and split + 1..400.
constexpr int kPictureLeft = 18;
constexpr int kPictureRight = 620;
constexpr int kPictureBottom = 400;
constexpr int kSplitRow = 200;

}  // namespace

// The buffer is zero-filled. Running out of memory is reported as false rather than thrown, so
// that initGraphics can report it.
bool allocatePicture(std::vector<std::uint8_t>& buffer, std::size_t bytes) {
    try {
        buffer.assign(bytes, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void startupCheck(Pc& pc, DesignState& state) {
    // EGA and VGA get a fixed mode. The EGA monochrome driver keeps its detected mode, and any
    // other driver ends the program with code 1.
    const auto detected = pc.graphics.detectGraph();
    state.graphDriver = detected.driver;
    state.graphMode = detected.mode;
    switch (state.graphDriver) {
        case platform::kEgaDriver:
            state.graphMode = 1;
            break;
        case platform::kVgaDriver:
            state.graphMode = 2;
            break;
        case platform::kEgaMonoDriver:
            break;
        default:
            reportFatal(pc, 1);
    }
    initGraphics(pc, state);
}

void initGraphics(Pc& pc, DesignState& state, const PictureAllocator& allocate) {
    // Both halves are sized by the adapter's imageSize for the same rectangles that saveScreen
    // captures.
    pc.graphics.initGraph(state.graphDriver, state.graphMode);
    pc.graphics.setGraphMode(state.graphMode);
    auto& pictures = state.pictures;
    pictures.pictureSplitRow = kSplitRow;
    const bool upper = allocate(pictures.upperPicture,
                                pc.graphics.imageSize(kPictureLeft, 0, kPictureRight, pictures.pictureSplitRow));
    const bool lower = allocate(pictures.lowerPicture, pc.graphics.imageSize(kPictureLeft, pictures.pictureSplitRow + 1,
                                                                             kPictureRight, kPictureBottom));
    if (!upper || !lower) {
        // Text mode is restored first so that the message can be read.
        pc.graphics.restoreCrtMode();
        reportFatal(pc, 2);
    }
}

void reportFatal(Pc& pc, int code) {
    pc.console.gotoXY(18, 10);
    // Code 1 reports the graphics card; any other code reports memory. The glyph source is put
    // back before the program ends.
    writeText(pc, code == 1 ? "Improper graphic card." : "Insufficient memory.");
    putBackGlyphSource(pc, programGlyphTable());
    pc.end(0);
}

void switchScreen(Pc& pc, DesignState& state, char screen) {
    // 'A' restores the glyphs before leaving graphics mode. 'G' installs them after entering it.
    // Any other character does nothing.
    if (screen == 'A') {
        restoreGlyphs(pc, programGlyphTable());
        pc.graphics.restoreCrtMode();
        pc.console.clearScreen();
    } else if (screen == 'G') {
        pc.graphics.setGraphMode(state.graphMode);
        installGlyphs(pc, programGlyphTable());
    }
}

void saveScreen(Pc& pc, DesignState& state) {
    auto& pictures = state.pictures;
    // The upper half covers rows 0 to 200 and the lower half rows 201 to 400, both from x 18 to
    // 620.
    pc.graphics.getImage(kPictureLeft, 0, kPictureRight, pictures.pictureSplitRow, pictures.upperPicture);
    pc.graphics.getImage(kPictureLeft, pictures.pictureSplitRow + 1, kPictureRight, kPictureBottom,
                         pictures.lowerPicture);
}

void restoreScreen(Pc& pc, DesignState& state) {
    auto& pictures = state.pictures;
    pc.graphics.setColor(1);
    pc.graphics.setBkColor(7);
    // The images are ORed onto the screen, so pixels already drawn stay lit.
    pc.graphics.putImage(kPictureLeft, 0, pictures.upperPicture, platform::PutMode::Or);
    pc.graphics.putImage(kPictureLeft, pictures.pictureSplitRow + 1, pictures.lowerPicture, platform::PutMode::Or);
}

void showStatus(Pc& pc, std::string_view utf8) {
    pc.graphics.setColor(14);
    pc.graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    // The text is centred 7 pixels above the bottom edge and converted from UTF-8 to the PC code
    // page. The centred justification stays set for later text.
    pc.graphics.outTextXY(320, pc.graphics.getMaxY() - 7, platform::toPc(utf8));
}

void clearStatus(Pc& pc) {
    auto& graphics = pc.graphics;
    // A temporary viewport over the bottom 13 rows is cleared, and the full-screen viewport is set
    // again afterwards.
    graphics.setViewPort(0, graphics.getMaxY() - 12, graphics.getMaxX(), graphics.getMaxY(), false);
    graphics.clearViewPort();
    graphics.setViewPort(0, 0, graphics.getMaxX(), graphics.getMaxY(), false);
}

}  // namespace varnel
