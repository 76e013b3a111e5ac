/*
 * Builds the front-end named by kind. The script front-end is made in place on standard input and
 * output. The terminal and window front-ends come from a shared module found beside the program or
 * in the installed module folder: the module is opened, its varnel_create_front_end entry is
 * looked up and called with the program name. Any failure along the way comes back as a one-line
 * error in the FrontEndChoice, not as an exception.
 */
#include "platform/front_end_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/script_front_end.h"

namespace varnel::platform {
namespace {

std::filesystem::path programDirectory() {
    std::error_code error;
    // /proc/self/exe links to the running executable on Linux; when it cannot be read, the current
    // folder is used instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

// Beside the program in the build folder; once installed, in
// VARNEL_MODULES_FROM_PROGRAMS, a path relative to the program's folder.
std::filesystem::path modulePath(const std::string& kind) {
    const auto directory = programDirectory();
    const auto name = "libvarnel_" + kind + ".so";
    std::error_code error;
    if (std::filesystem::exists(directory / name, error)) return directory / name;
    return (directory / VARNEL_MODULES_FROM_PROGRAMS / name).lexically_normal();
}

FrontEndChoice loadModule(const std::string& kind, const std::string& programName) {
    FrontEndChoice choice;
    const auto path = modulePath(kind);
    // RTLD_NOW resolves every symbol at once, so a module with missing dependencies fails here
    // with dlerror's message rather than mid-run; RTLD_LOCAL keeps its symbols from serving later
    // loads.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        choice.error = "the " + kind + " front-end cannot be loaded: " + std::string(::dlerror());
        return choice;
    }
    auto create = reinterpret_cast<CreateFrontEndFunction>(::dlsym(module, "varnel_create_front_end"));
    if (!create) {
        choice.error = "the " + kind + " front-end is damaged: " + path.string();
        return choice;
    }
    char error[512] = "";
    FrontEnd* frontEnd = create(programName.c_str(), error, sizeof error);
    // A module that refuses to start leaves its reason in the buffer; errorStatus keeps its
    // default of 2.
    if (!frontEnd) choice.error = error;
    choice.frontEnd.reset(frontEnd);
    // The module stays loaded until the program ends: its code runs to the last exit path.
    return choice;
}

}  // namespace

FrontEndChoice makeFrontEnd(const std::string& kind, const std::string& programName) {
    // The script front-end is linked into the program, so it needs no module, and its errorStatus
    // is 0.
    if (kind == "script") return FrontEndChoice{std::make_unique<ScriptFrontEnd>(STDIN_FILENO, stdout), "", 0};
    if (kind == "terminal" || kind == "window") return loadModule(kind, programName);
    return FrontEndChoice{nullptr, "unknown front-end \"" + kind + "\" in VARNEL_UI (terminal, window or script)", 2};
}

}  // namespace varnel::platform
