#pragma once
// Reads the part of the 9-needle printer command language that picprint sends
// and lays the dots out on the paper: ESC 'A' n, ESC '2', CR, LF, and
// ESC '*' m n1 n2 with the densities m = 0 (60 dots per inch across), 1 (120)
// and 6 (90). The printers differ in the line spacing: on an EPSON printer
// ESC 'A' n sets n/72 inch and ESC '2' sets 1/6 inch; on an IBM printer ESC 'A'
// n only stores n/72 inch and ESC '2' takes the stored spacing into use.
//
// The page is then drawn at one resolution both ways, each dot a round needle
// dot, so that the picture has the proportions of the paper.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/bitmap_png/ink_image.h"

namespace varnel::tools {

enum class PrinterModel { Epson, Ibm };

// 1/360 inch: every density across and every line step down is a whole number of them.
constexpr int kLayoutUnitsPerInch = 360;
// What a print preview is: the widest line a wide-carriage printer prints
// (13.6 inches) and a stack of fanfold paper, each with room to spare.
constexpr int kWidestLineInches = 14;
constexpr int kLongestPaperInches = 100;
// A stream of picprint's is below 40 KB a print.
constexpr std::size_t kLargestStreamBytes = 2 * 1024 * 1024;

// One dot column the head printed.
struct DotColumn {
    std::int32_t left = 0;  // 1/360 inch from the left margin
    std::int32_t top = 0;   // 1/360 inch from the top of the paper, of needle 0
    std::uint8_t dotsPerInch = 0;
    std::uint8_t needles = 0;  // top needle weight 128
};

struct DotLayout {
    std::vector<DotColumn> columns;
    std::int64_t paperFed = 0;  // 1/360 inch, down to the last line feed or dot
    // Things a printer would get through but a reader should know of.
    std::vector<std::string> notes;
    // The first thing outside the subset or the limits; nothing is laid out then.
    std::string error;

    bool ok() const { return error.empty(); }
};

DotLayout layOutDots(std::span<const std::uint8_t> stream, PrinterModel model = PrinterModel::Epson);

// The command set a stream was most likely printed for: IBM where an ESC A n
// is followed at once by ESC 2 (an IBM printer takes the stored spacing into
// use so; an EPSON printer would undo it), EPSON otherwise.
PrinterModel likelyPrinterModel(std::span<const std::uint8_t> stream);

// Resolutions a preview may be drawn at; at 360 every dot falls on whole pixels.
constexpr int kPreviewDotsPerInch = 360;
constexpr int kFewestPreviewDotsPerInch = 36;
constexpr int kMostPreviewDotsPerInch = 720;

struct PrintedPage {
    InkImage image;
    int dotsPerInch = 0;  // across and down
    std::vector<std::string> notes;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Each dot as a round needle dot on paper drawn at dotsPerInch both ways.
PrintedPage drawPage(const DotLayout& layout, int dotsPerInch = kPreviewDotsPerInch);

// layOutDots, then drawPage.
PrintedPage interpretPrinterStream(std::span<const std::uint8_t> stream, PrinterModel model = PrinterModel::Epson,
                                   int dotsPerInch = kPreviewDotsPerInch);

}  // namespace varnel::tools
