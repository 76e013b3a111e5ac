#include "tests/packaging/library_use.h"

#include "tests/support/program_run.h"

namespace varnel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kConsumer = VARNEL_CONSUMER_SOURCE_DIR;
const fs::path kExample = VARNEL_EXAMPLE_SOURCE;

std::string libraryPath(const fs::path& prefix) {
    return "LD_LIBRARY_PATH=" + shellWord((prefix / VARNEL_LIBRARY_DIR).string()) + " ";
}

// The run of the built example, or the build's own failure.
CommandRun runBuilt(const CommandRun& build, const fs::path& program, const fs::path& prefix) {
    if (build.status != 0) return build;
    return runShell(libraryPath(prefix) + shellWord(program.string()));
}

}  // namespace

const char* const kExampleOutput =
    "order 5, Rout 50 ohm\n"
    "1: 0.0169888 H 0 F\n"
    "2: 0 H 3.4731e-06 F\n"
    "3: 0.0238806 H 0 F\n"
    "4: 0 H 3.4731e-06 F\n"
    "5: 0.0169888 H 0 F\n";

CommandRun exampleBuiltWithCMake(const fs::path& prefix) {
    const auto source = freshDirectory("consumer-source");
    fs::copy_file(kConsumer / "CMakeLists.txt", source / "CMakeLists.txt");
    fs::copy_file(kExample, source / "example.cpp");
    const auto build = freshDirectory("consumer-cmake");
    const auto made = runShell(std::string(VARNEL_CMAKE_COMMAND) + " -S " + shellWord(source.string()) + " -B " +
                               shellWord(build.string()) + " -DCMAKE_PREFIX_PATH=" + shellWord(prefix.string()) +
                               " && " + VARNEL_CMAKE_COMMAND + " --build " + shellWord(build.string()));
    auto run = runBuilt(made, build / "example", prefix);
    fs::remove_all(build);
    fs::remove_all(source);
    return run;
}

CommandRun exampleBuiltWithPkgConfig(const fs::path& prefix) {
    const auto build = freshDirectory("consumer-pkg-config");
    const auto program = build / "example";
    const auto pkgConfigDir = prefix / VARNEL_LIBRARY_DIR / "pkgconfig";
    const auto made = runShell("export PKG_CONFIG_PATH=" + shellWord(pkgConfigDir.string()) + "; g++ " +
                               shellWord(kExample.string()) + " -o " + shellWord(program.string()) +
                               " $(pkg-config --cflags --libs varnel)");
    auto run = runBuilt(made, program, prefix);
    fs::remove_all(build);
    return run;
}

CommandRun pythonWithModule(const fs::path& prefix, const std::string& script) {
    return runShell("PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=" + shellWord((prefix / VARNEL_PYTHON_DIR).string()) + " " +
                    VARNEL_PYTHON_COMMAND + " -c " + shellWord(script));
}

}  // namespace varnel::testing
