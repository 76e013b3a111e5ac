#pragma once
// The filter library used from outside the source tree, as a user of an
// installed VARNEL uses it: the README's C++ example built with CMake
// (find_package) and with pkg-config, and the Python module imported by
// Debian's Python. `prefix` is the installed tree (a prefix given to
// `cmake --install`, or usr/ of an unpacked package).

#include <filesystem>

#include "tests/packaging/shell_command.h"

namespace varnel::testing {

// What the example (docs/filter_example.cpp) prints: the README low-pass, L1 =
// g1 Rin / (2 pi fc) with the tabulated g1 = 2.1349 and so on.
extern const char* const kExampleOutput;

// Each builds the example in a fresh folder and runs it (the shared library
// found through LD_LIBRARY_PATH); the run's status and output.
CommandRun exampleBuiltWithCMake(const std::filesystem::path& prefix);
CommandRun exampleBuiltWithPkgConfig(const std::filesystem::path& prefix);

// `python3 -c script` with the installed module on PYTHONPATH.
CommandRun pythonWithModule(const std::filesystem::path& prefix, const std::string& script);

}  // namespace varnel::testing
