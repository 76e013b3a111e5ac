// picprint: prints the result pictures of designer on a 9-needle dot-matrix
// printer (IBM or EPSON command set).

#include "picprint/print_program.h"
#include "platform/program_main.h"
#include "shared/glyph_table.h"

int main(int argc, char** argv) {
    const varnel::platform::ProgramInfo info{
        "picprint", "Lists, shows and prints the stored result pictures (*.OBR) on a 9-needle printer.",
        "  VARNEL_PRINTER=PATH|'|COMMAND'  where the printer bytes go (default: appended to LPT1.PRN)\n"};
    return varnel::platform::runProgram(argc, argv, info, [](varnel::platform::Pc& pc) {
        const varnel::GlyphSourceKeeper glyphs(pc, varnel::programGlyphTable());
        varnel::refuseUnsuitableStart(pc);
        auto printer = varnel::PrinterPort::openConfigured();
        auto state = std::make_unique<varnel::PicprintState>();
        varnel::runPicprint(pc, *state, printer);
    });
}
