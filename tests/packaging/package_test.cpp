// The Debian package as `./run package` makes it: what it holds, what it
// depends on, and what lintian says of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/packaging/installed_files.h"
#include "tests/packaging/shell_command.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::runShell;
using testing::shellWord;

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = testing::freshDirectory("package");
        const auto made = runShell(std::string(VARNEL_CPACK_COMMAND) + " --config " +
                                   shellWord((testing::buildDir() / "CPackConfig.cmake").string()) + " -B " +
                                   shellWord(directory_.string()));
        ASSERT_EQ(made.status, 0) << made.out << made.err;
        for (const auto& entry : fs::directory_iterator(directory_))
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        ASSERT_FALSE(deb_.empty()) << made.out;
    }
    static void TearDownTestSuite() { fs::remove_all(directory_); }

    static std::string field(const std::string& name) {
        return runShell("dpkg-deb --field " + shellWord(deb_.string()) + " " + name).out;
    }

    static fs::path directory_;
    static fs::path deb_;
};

fs::path Package::directory_;
fs::path Package::deb_;

TEST_F(Package, IsNamedAfterVersionAndArchitecture) {
    const auto architecture = runShell("dpkg --print-architecture").out;
    EXPECT_EQ(deb_.filename().string(), "varnel_" + field("Version").substr(0, field("Version").size() - 1) + "_" +
                                            architecture.substr(0, architecture.size() - 1) + ".deb");
    EXPECT_EQ(field("Package"), "varnel\n");
}

TEST_F(Package, HoldsEveryInstalledFileUnderUsr) {
    const auto contents = runShell("dpkg-deb --contents " + shellWord(deb_.string())).out;
    for (const auto& file : testing::installedFiles())
        EXPECT_NE(contents.find(" ./usr/" + file.string() + "\n"), std::string::npos) << file;
}

TEST_F(Package, DependsOnTheLibrariesItLinksAndLoads) {
    const auto depends = field("Depends");
    for (const std::string library :
         {"libc6", "libstdc++6", "libncursesw6", "libchafa0", "libsdl2-2.0-0", "libpng16-16"})
        EXPECT_NE(depends.find(library + " "), std::string::npos) << library << " missing in: " << depends;
    const auto contents = runShell("dpkg-deb --contents " + shellWord(deb_.string())).out;
    if (contents.find("/libvarnel_plot.so\n") != std::string::npos) {
        EXPECT_NE(depends.find("plplot-driver-cairo"), std::string::npos) << "the plot's output driver: " << depends;
    }
}

TEST_F(Package, SuggestsNgspiceForTheNetlists) { EXPECT_EQ(field("Suggests"), "ngspice\n"); }

TEST_F(Package, LintianFindsNoErrorsAndNoWarnings) {
    const auto lintian =
        runShell("lintian --fail-on error,warning --no-tag-display-limit " + shellWord(deb_.string()));
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;
    EXPECT_EQ(lintian.out.find("W: "), std::string::npos) << lintian.out;
}

}  // namespace
}  // namespace varnel
