#include "tests/packaging/installed_files.h"

#include <sstream>

namespace varnel::testing {

std::vector<std::string> installedPrograms() {
    std::vector<std::string> programs;
    std::istringstream list(VARNEL_INSTALLED_PROGRAMS);  // comma-separated
    for (std::string name; std::getline(list, name, ',');) programs.push_back(name);
    return programs;
}

std::vector<std::filesystem::path> installedFiles() {
    const std::filesystem::path modules = VARNEL_MODULE_DIR;
    std::vector<std::filesystem::path> files{modules / "libvarnel_terminal.so",
                                             modules / "libvarnel_window.so",
                                             "share/applications/varnel-designer.desktop",
                                             "share/applications/varnel-picprint.desktop",
                                             "share/icons/hicolor/256x256/apps/varnel.png",
                                             "share/doc/varnel/README.md",
                                             "share/doc/varnel/copyright",
                                             "share/doc/varnel/changelog.gz"};
    for (const auto& program : installedPrograms()) {
        files.push_back(std::filesystem::path("bin") / program);
        files.push_back(std::filesystem::path("share/man/man1") / (program + ".1.gz"));
    }
    return files;
}

}  // namespace varnel::testing
