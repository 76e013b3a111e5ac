/*
 * Runs a program from its command line to its exit status. runProgram handles --help, --version
 * and --window, and rejects any other argument or unknown environment setting before a front-end
 * is made. It then builds the Pc, with a recorder when VARNEL_RECORD names a directory. runBody
 * turns each way the body can end into a status, and pc.finish gets that status before it is
 * returned.
 */
#include "platform/program_main.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "platform/front_end_loader.h"
#include "platform/graphics_adapter.h"
#include "platform/pc.h"

namespace varnel::platform {
namespace {

constexpr const char* kVersion = "1.10";

// An unset variable reads as empty, so a set but empty variable acts like an unset one.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void printHelp(const ProgramInfo& info) {
    std::printf(
        "Usage: %s\n%s\n\n"
        "The program is used from the keyboard. Its one argument, --window, shows the PC in a\n"
        "desktop window, as VARNEL_UI=window does (the desktop menu's entries start it so).\n\n"
        "Environment:\n"
        "  VARNEL_UI=terminal|window|script  where the PC screen is shown (default: terminal\n"
        "                                    when standard input is a terminal, otherwise script)\n"
        "  VARNEL_ADAPTER=vga|ega|egamono|cga|hercules|ega64\n"
        "                                    the graphics adapter the PC reports (default vga)\n"
        "  VARNEL_RECORD=DIR                 write a snapshot of the screen before every key\n"
        "  VARNEL_PICTURES=sixel|kitty|iterm|symbols\n"
        "                                    how a terminal shows graphics screens (default: asked\n"
        "                                    of the terminal at start)\n"
        "%s\n"
        "The keys, files and exit statuses are described in the manual page %s(1).\n",
        info.name.c_str(), info.description.c_str(), info.settings.c_str(), info.name.c_str());
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// --window overrides VARNEL_UI. The variable is lower-cased, so Window and WINDOW both give
// window, and the terminal test decides only when it is unset or empty.
std::string chosenFrontEnd(bool window) {
    if (window) return "window";
    const std::string kind = lowerCase(environment("VARNEL_UI"));
    if (!kind.empty()) return kind;
    return ::isatty(STDIN_FILENO) ? "terminal" : "script";
}

// A setting with a value the programs do not know is a usage error, found
// before any screen is taken over. Empty when every setting is known.
std::string settingsProblem() {
    try {
        // Called only for its exception: the adapter kind it returns is not kept, and only a
        // std::runtime_error becomes a problem text.
        adapterKindFromEnvironment();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

// Statuses: 0 when the body returns, the status carried by ProgramEnd, 3 when the keyboard input
// ends, and 1 for any other std::exception after its message is printed.
int runBody(Pc& pc, const ProgramInfo& info, const std::function<void(Pc&)>& body) {
    try {
        body(pc);
        return 0;
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const KeyboardEnded&) {
        std::fprintf(stderr, "%s: keyboard input ended\n", info.name.c_str());
        return 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.what());
        return 1;
    }
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body) {
    // Each flag counts only as the sole argument: designer --help x has argc 3 and gets the usage
    // error, status 2.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        printHelp(info);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("%s %s\n", info.name.c_str(), kVersion);
        return 0;
    }
    const bool window = argc == 2 && std::string_view(argv[1]) == "--window";
    if (argc > 1 && !window) {
        std::fprintf(stderr, "usage: %s [--window] (see %s --help)\n", info.name.c_str(), info.name.c_str());
        return 2;
    }
    if (const auto problem = settingsProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), problem.c_str());
        return 2;
    }
    auto choice = makeFrontEnd(chosenFrontEnd(window), info.name);
    if (!choice.frontEnd) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), choice.error.c_str());
        return choice.errorStatus;
    }
    const std::string recordDirectory = environment("VARNEL_RECORD");
    Pc pc(std::move(choice.frontEnd), recordDirectory.empty() ? Recorder() : Recorder(recordDirectory));
    const int status = runBody(pc, info, body);
    pc.finish(status);
    return status;
}

}  // namespace varnel::platform
