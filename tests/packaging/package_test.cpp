// The Debian packages as `./run package` makes them: varnel (the programs),
// libvarnel-filter1 (the shared filter library), libvarnel-dev (its
// development files for C++) and python3-varnel (the Python module); what
// each holds, what it depends on, what lintian says of it, and the library
// used from the unpacked packages.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/packaging/installed_files.h"
#include "tests/packaging/library_use.h"
#include "tests/packaging/shell_command.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::runShell;
using testing::shellWord;

bool hasPythonModule() { return !std::string(VARNEL_PYTHON_MODULE).empty(); }

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = testing::freshDirectory("package");
        const auto made = runShell(std::string(VARNEL_CPACK_COMMAND) + " --config " +
                                   shellWord((testing::buildDir() / "CPackConfig.cmake").string()) + " -B " +
                                   shellWord(directory_.string()));
        ASSERT_EQ(made.status, 0) << made.out << made.err;
        for (const auto& entry : fs::directory_iterator(directory_))
            if (entry.path().extension() == ".deb")
                debs_[runShell("dpkg-deb --field " + shellWord(entry.path().string()) + " Package").out] = entry.path();
    }
    static void TearDownTestSuite() { fs::remove_all(directory_); }

    static std::vector<std::string> packageNames() {
        std::vector<std::string> names{"varnel", "libvarnel-filter1", "libvarnel-dev"};
        if (hasPythonModule()) names.push_back("python3-varnel");
        return names;
    }

    static const fs::path& deb(const std::string& name) {
        static const fs::path none;
        const auto found = debs_.find(name + "\n");
        return found == debs_.end() ? none : found->second;
    }

    static std::string field(const std::string& name, const std::string& fieldName) {
        return runShell("dpkg-deb --field " + shellWord(deb(name).string()) + " " + fieldName).out;
    }

    static std::string contents(const std::string& name) {
        return runShell("dpkg-deb --contents " + shellWord(deb(name).string())).out;
    }

    // The packages unpacked into one fresh folder; its usr/ as a prefix.
    static fs::path unpacked(const std::vector<std::string>& names) {
        const auto root = testing::freshDirectory("unpacked");
        for (const auto& name : names) {
            const auto run = runShell("dpkg-deb -x " + shellWord(deb(name).string()) + " " + shellWord(root.string()));
            EXPECT_EQ(run.status, 0) << run.err;
        }
        return root;
    }

    static fs::path directory_;
    static std::map<std::string, fs::path> debs_;
};

fs::path Package::directory_;
std::map<std::string, fs::path> Package::debs_;

std::string withoutNewline(std::string text) { return text.empty() ? text : text.substr(0, text.size() - 1); }

TEST_F(Package, EachIsNamedAfterItsVersionAndArchitecture) {
    const auto architecture = withoutNewline(runShell("dpkg --print-architecture").out);
    EXPECT_EQ(debs_.size(), packageNames().size());
    for (const auto& name : packageNames()) {
        ASSERT_FALSE(deb(name).empty()) << name << " is not made";
        EXPECT_EQ(deb(name).filename().string(),
                  name + "_" + withoutNewline(field(name, "Version")) + "_" + architecture + ".deb");
    }
}

TEST_F(Package, TogetherTheyHoldEveryInstalledFileUnderUsr) {
    std::string all;
    for (const auto& name : packageNames()) all += contents(name);
    // A file ends its line; a link is followed by its target.
    for (const auto& file : testing::installedFiles()) {
        const std::string entry = " ./usr/" + file.string();
        EXPECT_TRUE(all.find(entry + "\n") != std::string::npos || all.find(entry + " -> ") != std::string::npos)
            << file;
    }
}

TEST_F(Package, EachHoldsItsOwnPart) {
    const std::string headers = " ./usr/" + std::string(VARNEL_INCLUDE_DIR) + "/varnel/filter/design.h\n";
    EXPECT_EQ(contents("varnel").find(headers), std::string::npos);
    EXPECT_NE(contents("libvarnel-dev").find(headers), std::string::npos);
    EXPECT_EQ(contents("libvarnel-dev").find("./usr/bin/"), std::string::npos);
    EXPECT_NE(contents("libvarnel-filter1").find("/libvarnel_filter.so.1 -> "), std::string::npos);
    EXPECT_EQ(contents("libvarnel-filter1").find("/libvarnel_filter.so "), std::string::npos)
        << "the link for building belongs to libvarnel-dev";
    if (hasPythonModule()) {
        const std::string module = " ./usr/" + std::string(VARNEL_PYTHON_DIR) + "/" + VARNEL_PYTHON_MODULE + "\n";
        EXPECT_NE(contents("python3-varnel").find(module), std::string::npos) << contents("python3-varnel");
        EXPECT_EQ(contents("varnel").find(VARNEL_PYTHON_MODULE), std::string::npos);
    }
}

TEST_F(Package, DependsOnTheLibrariesItLinksAndLoads) {
    const auto depends = field("varnel", "Depends");
    for (const std::string library :
         {"libc6", "libstdc++6", "libncursesw6", "libchafa0", "libsdl2-2.0-0", "libpng16-16"})
        EXPECT_NE(depends.find(library + " "), std::string::npos) << library << " missing in: " << depends;
    if (contents("varnel").find("/libvarnel_plot.so\n") != std::string::npos) {
        EXPECT_NE(depends.find("plplot-driver-cairo"), std::string::npos) << "the plot's output driver: " << depends;
    }
    EXPECT_NE(field("libvarnel-filter1", "Depends").find("libstdc++6 "), std::string::npos);
    EXPECT_EQ(field("libvarnel-dev", "Depends"),
              "libvarnel-filter1 (= " + withoutNewline(field("varnel", "Version")) + ")\n");
    if (hasPythonModule()) {
        const auto python = field("python3-varnel", "Depends");
        for (const std::string needed : {"python3 (>= ", "python3 (<< ", "python3-numpy", "libstdc++6 "})
            EXPECT_NE(python.find(needed), std::string::npos) << needed << " missing in: " << python;
    }
}

TEST_F(Package, SuggestsNgspiceForTheNetlists) { EXPECT_EQ(field("varnel", "Suggests"), "ngspice\n"); }

// dpkg runs ldconfig once for all packages that activate its trigger; the
// library's package has no maintainer scripts of its own.
TEST_F(Package, TheLibraryLeavesLdconfigToItsTrigger) {
    const auto info = [](const std::string& member) {
        return runShell("dpkg-deb --info " + shellWord(deb("libvarnel-filter1").string()) + " " + member);
    };
    EXPECT_EQ(info("triggers").out, "activate-noawait ldconfig\n");
    for (const std::string script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_NE(info(script).status, 0) << script << ":\n" << info(script).out;
}

// One lintian run for all packages: its start takes longer than its checks.
TEST_F(Package, LintianFindsNoErrors) {
    std::string command = "lintian --fail-on error --tag-display-limit 0";
    for (const auto& name : packageNames()) {
        command += ' ';
        command += shellWord(deb(name).string());
    }
    const auto lintian = runShell(command);
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;
    EXPECT_EQ(lintian.out.find("W: "), std::string::npos) << lintian.out;
}

TEST_F(Package, TheReadmeExampleBuildsAgainstTheDevelopmentPackage) {
    const auto root = unpacked({"libvarnel-filter1", "libvarnel-dev"});
    const auto prefix = root / "usr";
    for (const auto& run : {testing::exampleBuiltWithCMake(prefix), testing::exampleBuiltWithPkgConfig(prefix)}) {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out, testing::kExampleOutput) << run.err;
    }
    fs::remove_all(root);
}

TEST_F(Package, ThePythonPackageDesignsTheLadder) {
    if (!hasPythonModule()) GTEST_SKIP() << "the build has no Python module";
    const auto root = unpacked({"python3-varnel"});
    // L1 = g1 Rin / (2 pi fc) with g1 = 2 sin(pi / 2n) / sinh(beta / 2n), beta = ln coth(1 dB ln 10 / 40).
    const auto run = testing::pythonWithModule(root / "usr", R"(import math, varnel
beta = math.log(1 / math.tanh(math.log(10) / 40))
g1 = 2 * math.sin(math.pi / 10) / math.sinh(beta / 10)
value = varnel.design(edges_hz=(1e3, 2e3)).elements[0].value
print(abs(value / (g1 * 50 / (2 * math.pi * 1e3)) - 1) < 1e-12))");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "True\n");
    fs::remove_all(root);
}

}  // namespace
}  // namespace varnel
