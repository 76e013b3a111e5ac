// designer: leads an engineer from a tolerance scheme to a passive LC ladder
// or an active Sallen-Key filter with all its element values.

#include "designer/flow/main_loop.h"
#include "platform/program_main.h"
#include "shared/glyph_table.h"

int main(int argc, char** argv) {
    const varnel::platform::ProgramInfo info{
        "designer", "Designs passive LC ladder and active Sallen-Key filters (Butterworth, Chebyshev).", ""};
    return varnel::platform::runProgram(argc, argv, info, [](varnel::platform::Pc& pc) {
        const varnel::GlyphSourceKeeper glyphs(pc, varnel::programGlyphTable());
        varnel::DesignState state;
        varnel::runDesigner(pc, state);
    });
}
