// Where varnel-design's outputs go when the targets, the environment or the
// current directory are not what a run expects: standard output named as a
// link, a temporary folder that is no folder, a removed current directory, a
// record from a pipe, and values that would break a one-line message.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Some runs draw a plot: the sanitizer build passes over what PLplot's cairo
// output leaves allocated at exit (see plot_leaks.supp).
class OutputTargets : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = testing::freshDirectory("varnel-design-targets");
        if (const char* options = std::getenv("LSAN_OPTIONS")) savedLeakOptions_ = options;
        const auto file = testing::sourceDir() / "tests/tools/varnel_design/plot_leaks.supp";
        ::setenv("LSAN_OPTIONS",
                 (savedLeakOptions_.value_or("") + ":print_suppressions=0:suppressions=" + file.string()).c_str(), 1);
    }
    void TearDown() override {
        if (savedLeakOptions_) ::setenv("LSAN_OPTIONS", savedLeakOptions_->c_str(), 1);
        else ::unsetenv("LSAN_OPTIONS");
        fs::remove_all(directory_);
    }

    // Runs a shell command in the directory; its exit status.
    int shell(const std::string& command) const {
        const int status = std::system(("cd " + directory_.string() + " && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path directory_;
    std::optional<std::string> savedLeakOptions_;
};

const std::string program() { return (testing::buildDir() / "varnel-design").string(); }

TEST_F(OutputTargets, StandardOutputNamedByALinkIsWrittenIntoAndTheLinkStays) {
    // The system's own /dev/stdout in a private mount namespace where root
    // may run it, and the same link in the test's folder everywhere.
    fs::create_symlink("/proc/self/fd/1", directory_ / "stdout");
    ASSERT_EQ(shell(program() + " --edges 1k,2k --json stdout > out.json"), 0);
    EXPECT_TRUE(fs::is_symlink(directory_ / "stdout"));
    EXPECT_TRUE(testing::fileText(directory_ / "out.json").starts_with("{\n  \"format\": \"varnel-design-record\""));
    EXPECT_EQ(testing::entriesOf(directory_), (std::vector<std::string>{"out.json", "stdout"}));

    if (shell("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no private mount namespace here";
    const std::string inNamespace = "mount -t tmpfs none /dev && ln -s /proc/self/fd/1 /dev/stdout && " + program() +
                                    " --edges 1k,2k --json /dev/stdout > ns.json; echo $? > status;"
                                    " [ -L /dev/stdout ] && echo link > kept";
    ASSERT_EQ(shell("unshare -m sh -c '" + inNamespace + "'"), 0);
    EXPECT_EQ(testing::fileText(directory_ / "status"), "0\n");
    EXPECT_EQ(testing::fileText(directory_ / "kept"), "link\n");
    EXPECT_EQ(testing::fileText(directory_ / "ns.json"), testing::fileText(directory_ / "out.json"));
}

TEST_F(OutputTargets, ATemporaryFolderThatIsNoFolderDoesNotMatter) {
    for (const char* temporary : {"", "relative", "/nonexistent", "/etc/passwd"}) {
        const auto run =
            testing::runProgramWith("varnel-design", {{"--edges", "1k,2k", "--plot", "p.png", "--json", "-"},
                                                      "",
                                                      {{"TMPDIR", temporary}},
                                                      directory_});
        EXPECT_EQ(run.status, 0) << temporary << ": " << run.err;
        EXPECT_TRUE(run.out.starts_with("{")) << temporary;
        EXPECT_EQ(testing::entriesOf(directory_), std::vector<std::string>{"p.png"}) << temporary;
    }
}

TEST_F(OutputTargets, ARemovedCurrentDirectoryEndsInOneLineOrWritesWhatItCan) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string plot = (directory_ / "p.png").string();
    for (const Case& c : std::vector<Case>{
             {{"--edges", "1k,2k"}, 0, ""},
             {{"--edges", "1k,2k", "--json", "r.json"}, 1,
              "varnel-design: --json r.json: cannot create a file here: No such file or directory\n"},
             {{"--edges", "1k,2k", "--plot", "p.png"}, 1,
              "varnel-design: --plot p.png: cannot create a file here: No such file or directory\n"},
             {{"--edges", "1k,2k", "--plot", plot, "--json", "-"}, 0, ""},
         }) {
        testing::ProgramStart start{c.arguments, "", {}, testing::freshDirectory("varnel-design-removed"), true};
        const auto run = testing::runProgramWith("varnel-design", start);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(testing::entriesOf(directory_), std::vector<std::string>{"p.png"});
}

TEST_F(OutputTargets, ARecordComesFromStandardInputButNotFromAPipeWithoutWriter) {
    ASSERT_EQ(shell(program() + " --edges 1k,2k --json record.json"), 0);
    const auto fromInput = testing::runProgramWith(
        "varnel-design", {{"--from", "-", "--parts", "-"}, testing::fileText(directory_ / "record.json"), {}, directory_});
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_TRUE(fromInput.out.starts_with("designator,value,unit,role")) << fromInput.out;

    ASSERT_EQ(::mkfifo((directory_ / "pipe").c_str(), 0600), 0);
    const auto fromPipe = testing::runDesignTool({"--from", "pipe"}, directory_);
    EXPECT_EQ(fromPipe.status, 1);
    EXPECT_EQ(fromPipe.err, "varnel-design: pipe: is not a regular file; give a record file, or - to read standard input\n");
}

TEST_F(OutputTargets, ValuesAreShownEscapedInTheirOneLineMessage) {
    const auto run = testing::runDesignTool({"--edges", "1k\n\x1b[31m2k"}, directory_);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("1k\\n\\x1b[31m2k"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
}

TEST_F(OutputTargets, ReplacedFilesKeepTheirModeAndTheLongestNameIsTaken) {
    const std::string longest = std::string(250, 'L') + ".json";
    std::ofstream(directory_ / "private.cir") << "old";
    fs::permissions(directory_ / "private.cir", fs::perms::owner_read | fs::perms::owner_write);
    const auto run = testing::runDesignTool({"--edges", "1k,2k", "--json", longest, "--spice", "private.cir"}, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(directory_ / "private.cir").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing::entriesOf(directory_), (std::vector<std::string>{longest, "private.cir"}));
}

// On a full disk a plot fails the run like any other output, and the plot
// that was there stays as it was, whatever its kind and format.
TEST_F(OutputTargets, APlotThatCannotBeWrittenFailsTheRunAndKeepsTheOldPlot) {
    if (shell("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no private mount namespace here";
    for (const std::string option : {"--plot", "--plot-time", "--plot-ports"}) {
        const fs::path disk = directory_ / "disk";
        fs::create_directory(disk);
        const std::string run = program() + " --edges 1k,2k " + option + " plot.$f > /dev/null";
        const std::string inNamespace =
            "mount -t tmpfs -o size=2m none disk && cd disk && "
            "for f in svg png pdf; do " + run + " && cp plot.$f ../good.$f || exit 3; done; "
            "dd if=/dev/zero of=filler bs=64k 2>/dev/null; "
            "for f in svg png pdf; do " + run + " 2>> ../messages; echo $? >> ../status; "
            "cmp -s plot.$f ../good.$f && echo kept >> ../kept; done; ls -A > ../left";
        ASSERT_EQ(shell("unshare -m sh -c '" + inNamespace + "'"), 0) << option;
        EXPECT_EQ(testing::fileText(directory_ / "status"), "1\n1\n1\n") << option;
        EXPECT_EQ(testing::fileText(directory_ / "kept"), "kept\nkept\nkept\n") << option;
        EXPECT_EQ(testing::fileText(directory_ / "left"), "filler\nplot.pdf\nplot.png\nplot.svg\n") << option;
        EXPECT_EQ(testing::fileText(directory_ / "messages"),
                  "varnel-design: " + option + " plot.svg: cannot write: No space left on device\n"
                  "varnel-design: " + option + " plot.png: cannot write: No space left on device\n"
                  "varnel-design: " + option + " plot.pdf: cannot write: No space left on device\n")
            << option;
        for (const auto& entry : fs::directory_iterator(directory_)) fs::remove_all(entry.path());
    }
}

}  // namespace
}  // namespace varnel
