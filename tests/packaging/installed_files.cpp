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
                                             "share/applications/varnel-studio.desktop",
                                             "share/varnel/web/index.html",
                                             "share/varnel/web/studio.js",
                                             "share/varnel/web/studio.css",
                                             "share/doc/varnel/README.md",
                                             "share/doc/varnel/docs/library.md",
                                             "share/doc/varnel/copyright",
                                             "share/doc/varnel/changelog.gz"};
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        files.push_back(std::filesystem::path("share/icons/hicolor") / size / "apps/varnel.png");
    for (const auto& module : names(VARNEL_INSTALLED_MODULES))
        files.push_back(std::filesystem::path(VARNEL_MODULE_DIR) / ("lib" + module + ".so"));
    const std::filesystem::path library = VARNEL_LIBRARY_DIR, include = VARNEL_INCLUDE_DIR;
    for (const char* file : {"libvarnel_filter.a", "libvarnel_filter.so", "libvarnel_filter.so.1",
                             "cmake/varnel/varnelConfig.cmake", "cmake/varnel/varnelConfigVersion.cmake",
                             "pkgconfig/varnel.pc"})
        files.push_back(library / file);
    files.push_back(include / "varnel/filter/design.h");
    files.push_back(include / "varnel/filter/analysis/response.h");
    files.push_back(include / "varnel/filter/approximation/zeros_poles.h");
    files.push_back("share/doc/libvarnel-dev/copyright");
    files.push_back("share/doc/libvarnel-filter1/copyright");
    if (!std::string(VARNEL_PYTHON_MODULE).empty()) {
        files.push_back(std::filesystem::path(VARNEL_PYTHON_DIR) / VARNEL_PYTHON_MODULE);
        files.push_back("share/doc/python3-varnel/copyright");
    }
    for (const auto& program : installedPrograms()) {
        files.push_back(std::filesystem::path("bin") / program);
        files.push_back(std::filesystem::path("share/man/man1") / (program + ".1.gz"));
    }
    return files;
}

}  // namespace varnel::testing
