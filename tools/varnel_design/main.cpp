// varnel-design: designs a filter from the command line and writes it as a
// report, a design record, a SPICE netlist, designer's result picture and
// picture file, or a parts list.

#include <cstdio>

#include "shared/printable_text.h"
#include "tools/varnel_design/design_run.h"
#include "tools/varnel_design/options.h"

int main(int argc, char** argv) {
    auto parsed = varnel::tools::parseCommandLine(argc, argv);
    if (const auto* end = std::get_if<varnel::tools::EarlyEnd>(&parsed)) {
        if (end->status == 0)
            std::fputs(end->text.c_str(), stdout);
        else
            std::fprintf(stderr, "varnel-design: %s\n", varnel::printableText(end->text).c_str());
        return end->status;
    }
    return varnel::tools::runDesign(std::get<varnel::tools::Request>(parsed));
}
