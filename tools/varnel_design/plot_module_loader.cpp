// The plot module is looked for where the front-end modules are: beside the
// program in the build folder, once installed in the modules' folder.

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>

#include "tools/varnel_design/response_plot.h"
#include "tools/varnel_design/port_outputs.h"
#include "tools/varnel_design/time_outputs.h"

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

// PLplot asks for the current directory as it starts and ends the program
// when that has been removed. Every name the plot uses is absolute by then
// (a relative one cannot be created in a removed directory), so PLplot is
// run from the root and the run goes back to its own directory afterwards.
class ExistingCurrentDirectory {
public:
    ExistingCurrentDirectory() {
        char name[PATH_MAX];
        if (::getcwd(name, sizeof name) != nullptr) return;
        removed_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (removed_ >= 0 && ::chdir("/") != 0) {
            ::close(removed_);
            removed_ = -1;
        }
    }
    ~ExistingCurrentDirectory() {
        if (removed_ < 0) return;
        [[maybe_unused]] const int back = ::fchdir(removed_);
        ::close(removed_);
    }
    ExistingCurrentDirectory(const ExistingCurrentDirectory&) = delete;
    ExistingCurrentDirectory& operator=(const ExistingCurrentDirectory&) = delete;

private:
    int removed_ = -1;
};

// The module's entry by its name, loaded once and kept.
void* moduleEntry(const char* option, const char* name) {
    const auto path = modulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "varnel-design: %s: the plot module cannot be loaded: %s\n", option, ::dlerror());
        return nullptr;
    }
    return ::dlsym(module, name);
}

}  // namespace

bool writeTimePlotWithModule(const TimePlotJob& job) {
    const auto entry = reinterpret_cast<bool (*)(const TimePlotJob*)>(moduleEntry("--plot-time", "varnel_write_time_plot"));
    const ExistingCurrentDirectory directory;
    return entry != nullptr && entry(&job);
}

bool writePortPlotWithModule(const PortPlotJob& job) {
    const auto entry = reinterpret_cast<bool (*)(const PortPlotJob*)>(moduleEntry("--plot-ports", "varnel_write_port_plot"));
    const ExistingCurrentDirectory directory;
    return entry != nullptr && entry(&job);
}

bool writeResponsePlotWithModule(const PlotJob& job) {
    const auto path = modulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "varnel-design: --plot: the plot module cannot be loaded: %s\n", ::dlerror());
        return false;
    }
    const auto entry = reinterpret_cast<PlotEntry>(::dlsym(module, "varnel_write_response_plot"));
    // The module stays loaded: PLplot's drivers keep their own handles to the end.
    const ExistingCurrentDirectory directory;
    return entry != nullptr && entry(&job);
}

}  // namespace varnel::tools
