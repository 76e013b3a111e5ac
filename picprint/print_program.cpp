/*
 * Runs picprint's session. The printer kind is chosen once in text mode and the graphics adapter
 * is detected once. Each round then lists the pictures and asks for a name in text mode. It
 * returns to graphics to draw the picture while loading it, asks how to print it, and asks whether
 * to go on. PicprintState carries everything between these steps. Its one-letter stateCode is both
 * a menu answer and the loop's condition. Prompts use the bottom 13 pixel rows, which clearPrompt
 * wipes, and notices sit just above them so they outlive the next menu.
 */
#include "picprint/print_program.h"

#include <sys/stat.h>

#include <functional>
#include <stdexcept>

#include "picprint/notice_rows.h"
#include "platform/cp437.h"
#include "shared/glyph_table.h"
#include "shared/picture_listing.h"

namespace varnel {
namespace {

using platform::HorizontalJustify;
using platform::VerticalJustify;

constexpr std::string_view kExtension = "OBR";

// On the EGA monochrome driver every prompt, notice and normal text uses colour 3 instead of 11,
// 14 or 15.
bool monochrome(const PicprintState& state) { return state.graphDriver == platform::kEgaMonoDriver; }

void showPrompt(Pc& pc, const PicprintState& state, std::string_view utf8) {
    pc.graphics.setColor(monochrome(state) ? 3 : 11);
    pc.graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    pc.graphics.outTextXY(320, pc.graphics.getMaxY() - 6, platform::toPc(utf8));
}

// A message that must stay visible while the next menu is asked: one or two
// text rows above the prompt line, which clearPrompt leaves alone.
void showNotice(Pc& pc, const PicprintState& state, std::string_view utf8) {
    constexpr int kRowPitch = 10;
    pc.graphics.setColor(monochrome(state) ? 3 : 14);
    pc.graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    const auto rows = noticeRows(platform::toPc(utf8));
    // The last row always lands at maxY - 20, just above the area clearPrompt wipes. Example: with
    // two rows, they go at maxY - 30 and maxY - 20.
    int y = pc.graphics.getMaxY() - 20 - kRowPitch * static_cast<int>(rows.size() - 1);
    for (const auto& row : rows) {
        pc.graphics.outTextXY(320, y, row);
        y += kRowPitch;
    }
}

void clearPrompt(Pc& pc, const PicprintState& state) {
    auto& graphics = pc.graphics;
    // Only the prompt strip from maxY - 12 to maxY is cleared. The full-screen viewport is set
    // back afterwards so that later drawing is not clipped to the strip.
    graphics.setViewPort(0, graphics.getMaxY() - 12, graphics.getMaxX(), graphics.getMaxY(), false);
    graphics.clearViewPort();
    graphics.setViewPort(0, 0, graphics.getMaxX(), graphics.getMaxY(), false);
    graphics.setColor(monochrome(state) ? 3 : 15);
}

void enterGraphics(Pc& pc, const PicprintState& state) {
    pc.graphics.setGraphMode(state.graphMode);
    installGlyphs(pc, programGlyphTable());
}

void leaveGraphics(Pc& pc) {
    restoreGlyphs(pc, programGlyphTable());
    pc.graphics.restoreCrtMode();
}

void choosePrinter(Pc& pc, PicprintState& state) {
    pc.console.clearScreen();
    writeText(pc, "\r\n\n The printer is :  IBM / EPSON");
    // Any answer other than 'I' selects EPSON.
    state.printerKind = chooseKeyAsRead(pc, 'I', 'E', 'E', 'E') == 'I' ? PrinterKind::Ibm : PrinterKind::Epson;
    writeText(pc, "\n\r");
    pc.console.lineBreak();
}

void openGraphics(Pc& pc, PicprintState& state) {
    // The detected driver and mode are kept so that enterGraphics can return to the same mode
    // after each text-mode listing.
    const auto detected = pc.graphics.detectGraph();
    state.graphDriver = detected.driver;
    state.graphMode = detected.mode;
    pc.graphics.initGraph(state.graphDriver, state.graphMode);
    enterGraphics(pc, state);
}

// Leaves graphics, names the missing picture in text mode and ends the program with status 0.
[[noreturn]] void endNoSuchPicture(Pc& pc, const PicprintState& state) {
    pc.graphics.restoreCrtMode();
    pc.console.textColor(15);
    writeText(pc, " Obrázek ");
    pc.console.write(state.pictureName);
    writeText(pc, " na disku není.");
    pc.end(0);
}

void askPictureName(Pc& pc, PicprintState& state) {
    writeText(pc, "\n\r The name of the picture to be printed : ");
    pc.console.lineBreak();
    // enterPictureName reports through stateCode. The name is asked again until it sets 'A'.
    do state.pictureName = enterPictureName(pc, ListingProgram::Picprint, kExtension, state.stateCode);
    while (state.stateCode != 'A');
}

// Esc read by the keyboard look of a print, after a data byte or while the
// printer is waited for, breaks the print off; the look keeps saying so.
class PrintStop {
public:
    PrintStop(Pc& pc, PrinterPort& printer) : pc_(pc), printer_(printer) {}
    // Once Esc is seen, breakOff is called exactly once. From then on every look answers true
    // without reading the keyboard.
    bool operator()() {
        if (!asked_ && escapeWaiting(pc_)) {
            asked_ = true;
            printer_.breakOff();
        }
        return asked_;
    }

private:
    Pc& pc_;
    PrinterPort& printer_;
    bool asked_ = false;
};

PrintEnd printPicture(PicprintState& state, PrinterPort& printer, const StopLook& stop) {
    // A byte counts as delivered unless put failed. After a Stopped handover the raster routine,
    // which also gets the look, decides when to end.
    const PrintChannel channel{[&](std::uint8_t byte) { return printer.put(byte, stop) != Handover::Failed; }, stop};
    const PrintEnd end =
        state.orientation == 'S'
            ? printVertical(state.rowStore, state.lastRow, state.printerKind, state.stateCode, channel)
            : printHorizontal(state.rowStore, state.lastRow, state.printerKind, state.stateCode, channel);
    // The print ends for the printer too, also after a failure: a command is
    // closed and waited for.
    const Handover handed = printer.endPrint(stop);
    // A failure while ending the print overrides whatever the raster routine reported.
    return handed == Handover::Failed ? PrintEnd::PrinterFailed : end;
}

void print(Pc& pc, PicprintState& state, PrinterPort& printer) {
    clearPrompt(pc, state);
    showPrompt(pc, state, "[ <ESC>  --> break ]");
    pc.present();
    PrintStop stop(pc, printer);
    // std::ref makes every copy of the look share this one PrintStop and its flag. If beginPrint
    // fails, no byte is produced and only the notice follows.
    const PrintEnd end = printer.beginPrint() ? printPicture(state, printer, std::ref(stop)) : PrintEnd::PrinterFailed;
    if (end == PrintEnd::PrinterFailed) showNotice(pc, state, "* the picture could not be printed: " + printer.failure() + " *");
}

void printMenus(Pc& pc, PicprintState& state, PrinterPort& printer) {
    clearPrompt(pc, state);
    showPrompt(pc, state, "* picture Horizontal / Vertical / Don't print *");
    const char orientation = chooseKeyAsRead(pc, 'H', 'V', 'D', 'D');
    // The keys map as follows: H gives 'V' (horizontal), V gives 'S' (vertical), and anything else
    // gives 'N', which prints nothing.
    state.orientation = orientation == 'H' ? 'V' : orientation == 'V' ? 'S' : 'N';
    clearPrompt(pc, state);
    if (state.orientation == 'S') {
        showPrompt(pc, state, "* picture Large / Medium / Small *");
        const char size = chooseKeyAsRead(pc, 'L', 'S', 'M', 'M');
        // L gives 'V', M gives 'S', and any other key gives 'M'; printVertical receives this code.
        state.stateCode = size == 'L' ? 'V' : size == 'M' ? 'S' : 'M';
        print(pc, state, printer);
    } else if (state.orientation == 'V') {
        showPrompt(pc, state, "* picture Wide / Narrow *");
        // W gives 'S', anything else 'U'.
        state.stateCode = chooseKeyAsRead(pc, 'W', 'N', 'N', 'N') == 'W' ? 'S' : 'U';
        print(pc, state, printer);
    }
}

void lastMenu(Pc& pc, PicprintState& state) {
    clearPrompt(pc, state);
    showPrompt(pc, state, "Other picture / Quit");
    const char key = chooseKeyAsRead(pc, 'O', 'Q', 'Q', kEscape);
    // runPicprint repeats on 'J' and stops on 'K' or Esc.
    state.stateCode = key == 'O' ? 'J' : key == 'Q' ? 'K' : kEscape;
}

}  // namespace

void loadPicture(Pc& pc, PicprintState& state) {
    const auto path = resolvePictureName(kCurrentDirectory, state.pictureName);
    const PictureLoad load = readPictureFile(path);
    // A file that cannot be opened ends the program. Any other problem only shows a notice and
    // skips the print menus.
    if (load.problem == PictureProblem::CannotOpen) endNoSuchPicture(pc, state);
    if (!load.ok()) {
        // Nothing of a file that is no picture reaches the row store.
        showNotice(pc, state, "* " + state.pictureName + " is not a picture: " + load.reason + " *");
        state.lastRow = -1;
        state.stateCode = 'A';
        return;
    }
    int row = 0;
    bool keyWaiting = false;
    // Each row is drawn and stored before the keyboard is looked at, so a waiting key stops
    // loading after that row. Example: a key after the third row leaves lastRow 2 and stateCode
    // 'A', so nothing is printed.
    for (const PictureRow& record : load.rows) {
        pc.graphics.writeRowAllPlanes(row, record.pixels);
        state.rowStore[row] = record;
        ++row;
        keyWaiting = pc.keyPressed();
        if (keyWaiting) break;
    }
    state.stateCode = keyWaiting ? 'A' : 'N';
    state.lastRow = row - 1;
}

void refuseUnsuitableStart(Pc& pc) {
    const int driver = pc.graphics.detectGraph().driver;
    // Only the EGA, VGA and EGA monochrome drivers are accepted.
    if (driver != platform::kEgaDriver && driver != platform::kVgaDriver && driver != platform::kEgaMonoDriver) {
        pc.console.gotoXY(18, 10);
        writeText(pc, "Improper graphic card.");
        pc.end(0);
    }
    struct stat here {};
    // A link count of 0 means the directory was removed while still current.
    if (::stat(kCurrentDirectory.c_str(), &here) != 0 || here.st_nlink == 0) {
        throw std::runtime_error("the current directory no longer exists; start picprint where the pictures are");
    }
}

void runPicprint(Pc& pc, PicprintState& state, PrinterPort& printer) {
    choosePrinter(pc, state);
    openGraphics(pc, state);
    do {
        // Leaving graphics at the top of every round also covers the first one, since openGraphics
        // has just entered graphics.
        leaveGraphics(pc);
        pc.console.textColor(15);
        pc.console.clearScreen();
        // A true answer from the listing ends the session without the last menu.
        if (listPictures(pc, state.anchor, ListingProgram::Picprint, kExtension)) break;
        askPictureName(pc, state);
        enterGraphics(pc, state);
        loadPicture(pc, state);
        // Print menus are offered only for a picture loaded to its end ('N').
        if (state.stateCode != 'A') printMenus(pc, state, printer);
        lastMenu(pc, state);
    } while (state.stateCode != 'K' && state.stateCode != kEscape);
    pc.graphics.restoreCrtMode();
}

}  // namespace varnel
