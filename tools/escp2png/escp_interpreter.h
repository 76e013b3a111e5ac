#pragma once
// Reads the part of the 9-needle printer command language that picprint sends
// and lays the dots out on a page: ESC 'A' n, ESC '2', CR, LF, and
// ESC '*' m n1 n2 with the densities m = 0 (60 dots per inch across), 1 (120)
// and 6 (90). The printers differ in the line spacing: on an EPSON printer
// ESC 'A' n sets n/72 inch and ESC '2' sets 1/6 inch; on an IBM printer ESC 'A'
// n only stores n/72 inch and ESC '2' takes the stored spacing into use. The page has one pixel per 1/72 inch
// down and one per dot column across; a stream that mixes densities is laid
// out at 360 pixels per inch, each dot as wide as it is on paper.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/bitmap_png/ink_image.h"

namespace varnel::tools {

struct PrintedPage {
    InkImage image;
    double dotsPerInchAcross = 0;
    double dotsPerInchDown = 72;
    // Things a printer would get through but a reader should know of.
    std::vector<std::string> notes;
    // The first thing outside the subset; nothing is laid out then.
    std::string error;

    bool ok() const { return error.empty(); }
};

enum class PrinterModel { Epson, Ibm };

PrintedPage interpretPrinterStream(std::span<const std::uint8_t> stream, PrinterModel model = PrinterModel::Epson);

}  // namespace varnel::tools
