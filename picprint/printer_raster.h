#pragma once
// The byte stream that prints a picture on a 9-needle dot-matrix printer with
// the EPSON line-spacing and bit-image commands: bands eight dots high, either
// unrotated or turned by 90 degrees clockwise.

#include <cstdint>
#include <functional>
#include <vector>

#include "shared/picture_file.h"

namespace varnel {

namespace platform {
class Pc;
}

enum class PrinterKind : char { Ibm = 'I', Epson = 'E' };

// A band is as high as the needles of one pass: eight, top needle weight 128.
constexpr int kNeedles = 8;
constexpr std::uint8_t kEsc = 27;

// ESC 'A' 8 sets the line spacing to 8/72 inch so that bands join; IBM
// printers also need ESC '2' to take it into use.
std::vector<std::uint8_t> spacingSequence(PrinterKind kind);

// Density byte m of ESC '*' for the size letters of the print menus:
// horizontal Wide 'S' 6 (90 dpi), Narrow 'U' 1 (120 dpi); vertical Large 'V' 0
// (60 dpi), Medium 'S' 6, Small 'M' 1.
std::uint8_t horizontalDensity(char widthLetter);
std::uint8_t verticalDensity(char sizeLetter);

// Where the bytes go, and the keyboard look that follows every data byte.
struct PrintChannel {
    // False once the printer takes no more bytes.
    std::function<bool(std::uint8_t)> send;
    // True when the user asked to stop (Esc); other keys are swallowed here.
    std::function<bool()> escapePressed;
};

enum class PrintEnd {
    Finished,
    Cancelled,      // Esc: the closing bytes were still sent
    PrinterFailed,  // no closing bytes are owed to a printer that is gone
};

// Rows 0..lastRow - 1 in bands of eight rows, 640 data bytes a band; the last
// row loaded and the rows that fill up the last band print blank (also rows
// 1..7 of a one-row picture). Changes those rows of the store.
PrintEnd printHorizontal(RowStore& store, int lastRow, PrinterKind kind, char widthLetter,
                         const PrintChannel& channel);

// Screen columns in bands of eight, each band a dot column per row from
// lastRow (blank) up to row 1; row 0 is never printed. Blanks rows
// lastRow..480 of the store.
PrintEnd printVertical(RowStore& store, int lastRow, PrinterKind kind, char sizeLetter, const PrintChannel& channel);

// The keyboard look of a print: reads a waiting key and tells whether it was Esc.
bool escapeWaiting(platform::Pc& pc);

}  // namespace varnel
