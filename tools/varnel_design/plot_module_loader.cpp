// The plot module is looked for where the front-end modules are: beside the
// program in the build folder, once installed in the modules' folder.

#include <dlfcn.h>

#include <cstdio>

#include "tools/varnel_design/response_plot.h"

namespace varnel::tools {
namespace {

using PlotEntry = bool (*)(const PlotJob*);

std::filesystem::path modulePath() {
    std::error_code error;
    const auto directory = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path name = "libvarnel_plot.so";
    if (std::filesystem::exists(directory / name, error)) return directory / name;
    return (directory / VARNEL_MODULES_FROM_PROGRAMS / name).lexically_normal();
}

}  // namespace

bool writeResponsePlotWithModule(const PlotJob& job) {
    const auto path = modulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "varnel-design: --plot: the plot module cannot be loaded: %s\n", ::dlerror());
        return false;
    }
    const auto entry = reinterpret_cast<PlotEntry>(::dlsym(module, "varnel_write_response_plot"));
    // The module stays loaded: PLplot's drivers keep their own handles to the end.
    return entry != nullptr && entry(&job);
}

}  // namespace varnel::tools
