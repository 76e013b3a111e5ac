// ./run as a new user meets it: the commands that build and start the
// programs install only what building and running need and build no test,
// while ./run tests takes everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/packaging/shell_command.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::runShell;
using testing::shellWord;

// Packages only the tests and benchmarks use.
const std::vector<std::string> kTestOnlyPackages{"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "ngspice",
                                                 "lintian",      "tmux",         "xvfb",             "xdotool",
                                                 "hyperfine",    "chromium",     "chromium-driver",  "python3-selenium"};

// The words after "NAME: " on the dry run's lines that start so.
std::vector<std::string> wordsOf(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ": ")) {
            std::istringstream rest(line.substr(name.size() + 2));
            for (std::string word; rest >> word;) words.push_back(word);
        }
    return words;
}

bool holds(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

testing::CommandRun dryRun(const std::string& command) {
    return runShell(shellWord((testing::sourceDir() / "run").string()) + " --dry-run " + command);
}

TEST(RunScript, ProgramCommandsTakeNoTestPackageAndBuildNoTests) {
    for (const char* command : {"designer", "picprint", "web", "build", "package"}) {
        const auto run = dryRun(command);
        ASSERT_EQ(run.status, 0) << command << run.err;
        const auto packages = wordsOf(run.out, "packages");
        EXPECT_TRUE(holds(packages, "cmake") && holds(packages, "libplplot-dev")) << command << run.out;
        for (const auto& package : kTestOnlyPackages) EXPECT_FALSE(holds(packages, package)) << command << package;
        const auto configure = wordsOf(run.out, "configure");
        EXPECT_TRUE(holds(configure, "-DVARNEL_TESTS=OFF") && holds(configure, "-DVARNEL_BENCHMARKS=OFF"))
            << command << run.out;
    }
}

TEST(RunScript, TestsTakeEveryPackageAndBuildTheTests) {
    const auto run = dryRun("tests");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto packages = wordsOf(run.out, "packages");
    for (const auto& package : kTestOnlyPackages) EXPECT_TRUE(holds(packages, package)) << package;
    EXPECT_TRUE(holds(wordsOf(run.out, "configure"), "-DVARNEL_TESTS=ON")) << run.out;
}

// The build that ./run build configures, in a folder of its own: the
// programs, modules, manual pages and icon are targets, no test is.
TEST(RunScript, BuildConfiguresNoTestExecutable) {
    const auto configure = wordsOf(dryRun("build").out, "configure");
    ASSERT_GE(configure.size(), 2u);
    const fs::path directory = testing::freshDirectory("run-build");
    std::string options;
    for (std::size_t k = 1; k < configure.size(); ++k) options.append(" ").append(shellWord(configure[k]));
    const auto made = runShell(std::string(VARNEL_CMAKE_COMMAND) + " -S " +
                               shellWord(testing::sourceDir().string()) + " -B " + shellWord(directory.string()) +
                               options);
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const auto targets = runShell(std::string(VARNEL_CMAKE_COMMAND) + " --build " + shellWord(directory.string()) +
                                  " --target help");
    fs::remove_all(directory);
    ASSERT_EQ(targets.status, 0) << targets.err;
    for (const char* target : {"designer", "picprint", "varnel-design", "varnel-web", "varnel_plot", "manual_pages", "icon"})
        EXPECT_NE(targets.out.find(std::string("... ").append(target).append("\n")), std::string::npos) << target;
    for (const char* test : {"filter_tests", "varnel_design_tests", "installation_tests", "test_support", "gtest"})
        EXPECT_EQ(targets.out.find(test), std::string::npos) << test;
}

}  // namespace
}  // namespace varnel
