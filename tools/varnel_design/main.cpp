// varnel-design: designs a filter from the command line and writes it as a
// report, a design record, a SPICE netlist, designer's result picture and
// picture file, or a parts list.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "shared/printable_text.h"
#include "tools/varnel_design/design_run.h"
#include "tools/varnel_design/options.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "varnel-design: %s\n", varnel::printableText(message).c_str());
    return 1;
}

// Help and version text that cannot be written (a full disk, a closed
// pipe) is a failed run, not a silent success.
int printText(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout))
        return fail(std::string("standard output: cannot write: ") + std::strerror(errno));
    return 0;
}

int run(int argc, char** argv) {
    auto parsed = varnel::tools::parseCommandLine(argc, argv);
    if (const auto* end = std::get_if<varnel::tools::EarlyEnd>(&parsed)) {
        if (end->status == 0) return printText(end->text);
        std::fprintf(stderr, "varnel-design: %s\n", varnel::printableText(end->text).c_str());
        return end->status;
    }
    return varnel::tools::runDesign(std::get<varnel::tools::Request>(parsed));
}

}  // namespace

// Every failure a run can meet has its own message on its way; anything
// that still escapes ends the run as a failure in one line, never an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& problem) {
        return fail(std::string("the design could not be completed: ") + problem.what());
    } catch (...) {
        return fail("the design could not be completed");
    }
}
