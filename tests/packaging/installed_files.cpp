#include "tests/packaging/installed_files.h"

#include <sstream>

namespace varnel::testing {
namespace {

std::vector<std::string> names(const std::string& commaSeparated) {
    std::vector<std::string> result;
    std::istringstream list(commaSeparated);
    for (std::string name; std::getline(list, name, ',');) result.push_back(name);
    return result;
}

}  // namespace

std::vector<std::string> installedPrograms() { return names(VARNEL_INSTALLED_PROGRAMS); }

std::vector<std::filesystem::path> installedFiles() {
    std::vector<std::filesystem::path> files{"share/applications/varnel-designer.desktop",
                                             "share/applications/varnel-picprint.desktop",
                                             "share/icons/hicolor/256x256/apps/varnel.png",
                                             "share/doc/varnel/README.md",
                                             "share/doc/varnel/copyright",
                                             "share/doc/varnel/changelog.gz"};
    for (const auto& module : names(VARNEL_INSTALLED_MODULES))
        files.push_back(std::filesystem::path(VARNEL_MODULE_DIR) / ("lib" + module + ".so"));
    for (const auto& program : installedPrograms()) {
        files.push_back(std::filesystem::path("bin") / program);
        files.push_back(std::filesystem::path("share/man/man1") / (program + ".1.gz"));
    }
    return files;
}

}  // namespace varnel::testing
