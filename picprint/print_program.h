#pragma once
// picprint: choose the printer once, then list, load, show and print stored
// pictures until the user quits.

#include <string>

#include "picprint/printer_port.h"
#include "picprint/printer_raster.h"
#include "shared/console_ops.h"
#include "shared/picture_file.h"

namespace varnel {

struct PicprintState {
    PrinterKind printerKind = PrinterKind::Epson;
    int graphDriver = 0;
    int graphMode = 0;
    std::string pictureName;
    RowStore rowStore{};
    int lastRow = -1;
    char stateCode = ' ';
    char orientation = 'N';  // 'V' horizontal, 'S' vertical, 'N' no print
    PromptAnchor anchor;
};

// Reads the picture into the row store, showing each row as it comes, until
// the end of the picture or a key waiting. Sets lastRow and stateCode ('A'
// when a key stopped the loading, else 'N').
void loadPicture(Pc& pc, PicprintState& state);

// Ends the program before it asks anything when it cannot work here: on an
// adapter without the EGA/VGA modes (with designer's words, and exit status 0)
// or in a current directory that was removed (one line, exit status 1).
void refuseUnsuitableStart(Pc& pc);

void runPicprint(Pc& pc, PicprintState& state, PrinterPort& printer);

}  // namespace varnel
