#pragma once
// What an installation of VARNEL holds, as the build configured it.

#include <filesystem>
#include <string>
#include <vector>

namespace varnel::testing {

// The programs installed into bin/.
std::vector<std::string> installedPrograms();

// Every file an installation must hold, relative to its prefix.
std::vector<std::filesystem::path> installedFiles();

}  // namespace varnel::testing
