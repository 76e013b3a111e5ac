// VARNEL installed into a prefix of its own, used as a user would: the
// programs on their own, the front-end modules found from the installed
// programs, the manual pages, the desktop entries and their icon.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/packaging/installed_files.h"
#include "tests/packaging/library_use.h"
#include "tests/packaging/shell_command.h"
#include "tests/support/program_run.h"
#include "tests/support/tmux_session.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::runShell;
using testing::shellWord;

class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = testing::freshDirectory("prefix");
        const auto install =
            runShell(std::string(VARNEL_CMAKE_COMMAND) + " --install " + shellWord(testing::buildDir().string()) +
                     " --prefix " + shellWord(prefix_.string()));
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    static std::string program(const std::string& name) { return (prefix_ / "bin" / name).string(); }

    static fs::path prefix_;
};

fs::path InstalledTree::prefix_;

TEST_F(InstalledTree, HoldsEveryPartAndNoModuleBesideThePrograms) {
    for (const auto& file : testing::installedFiles())
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file << " is not installed";
    EXPECT_FALSE(fs::exists(prefix_ / "bin" / "libvarnel_terminal.so"));
    EXPECT_FALSE(fs::exists(prefix_ / "bin" / "glyphgen")) << "a build tool is installed";
}

// Only the public headers are installed, and everything they include of
// the library is installed with them.
TEST_F(InstalledTree, HoldsThePublicHeadersAndWhatTheyInclude) {
    const fs::path root = prefix_ / VARNEL_INCLUDE_DIR;
    EXPECT_FALSE(fs::exists(root / "varnel/filter/classic")) << "designer's section equations are internal";
    EXPECT_FALSE(fs::exists(root / "varnel/filter/analysis/parallel.h"));
    int headers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "varnel")) {
        if (entry.path().extension() != ".h") continue;
        ++headers;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto at = line.find("#include \"varnel/");
            if (at == std::string::npos) continue;
            const std::string included = line.substr(at + 10, line.rfind('"') - at - 10);
            EXPECT_TRUE(fs::is_regular_file(root / included)) << entry.path() << " includes " << included;
        }
    }
    EXPECT_GE(headers, 10);
}

TEST_F(InstalledTree, TheReadmeExampleBuildsWithCMakeAndWithPkgConfig) {
    if (VARNEL_SANITIZED) GTEST_SKIP() << "a library built with the sanitizers needs them in its users too";
    for (const auto& run : {testing::exampleBuiltWithCMake(prefix_), testing::exampleBuiltWithPkgConfig(prefix_)}) {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out, testing::kExampleOutput) << run.err;
    }
}

TEST_F(InstalledTree, ThePythonModuleDesignsTheLadder) {
    if (std::string(VARNEL_PYTHON_MODULE).empty()) GTEST_SKIP() << "the build has no Python module";
    const auto run = testing::pythonWithModule(prefix_, "import varnel; print(varnel.design(edges_hz=(1e3, 2e3)))");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "chebyshev lowpass T ladder, order 5 (estimate 4.53611)");
    EXPECT_NE(run.out.find("  L1   16.99 mH\n"), std::string::npos) << run.out;
}

TEST_F(InstalledTree, DesignerRunsAScriptedDesign) {
    const auto run = runShell("printf 'PTLP-1\\n-40\\nK1\\n2\\nP' | VARNEL_UI=script " + program("designer"));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find("The order is  5; do you want change it ?"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "designer: keyboard input ended\n");
}

TEST_F(InstalledTree, DesignerFindsTheTerminalModule) {
    if (!testing::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing::TmuxSession pane("installed", "VARNEL_UI=terminal TERM=xterm-256color " + program("designer") +
                                               "\necho $? > status.tmp\nmv status.tmp status\nsleep 30\n");
    ASSERT_TRUE(pane.waitForText("V A R N E L")) << pane.pane();
    pane.sendKeys("p");
    ASSERT_TRUE(pane.waitForText("filter : passive")) << pane.pane();
    pane.sendKeys("C-c");
    ASSERT_TRUE(pane.waitForFile("status"));
    EXPECT_EQ(pane.file("status"), "130\n");
}

TEST_F(InstalledTree, ProgramsFindTheWindowModule) {
    // Without a display the module itself says so: it was found and loaded.
    for (const std::string name : {"designer", "picprint"}) {
        const auto run = runShell("unset DISPLAY WAYLAND_DISPLAY; VARNEL_UI=window " + program(name));
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, name + ": there is no display to open a window on (neither X11 nor Wayland runs)\n");
    }
}

TEST_F(InstalledTree, AMissingModuleIsNamedInOneLine) {
    const auto lone = testing::freshDirectory("lone-designer");
    fs::copy_file(program("designer"), lone / "designer");
    const auto run = runShell("VARNEL_UI=terminal " + shellWord((lone / "designer").string()));
    fs::remove_all(lone);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("designer: the terminal front-end cannot be loaded: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("varnel/libvarnel_terminal.so"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST_F(InstalledTree, EveryProgramPointsToItsManualPage) {
    for (const auto& name : testing::installedPrograms()) {
        // --help where the program has it, else the usage line of a wrong call.
        const auto help = runShell(program(name) + " --help");
        // The studio serves until stopped when called without options.
        const auto usage = name == "varnel-web" ? help : runShell(program(name));
        EXPECT_NE((help.out + usage.err).find(name + "(1)"), std::string::npos) << name;
    }
}

TEST_F(InstalledTree, ManualPagesRenderWithoutWarnings) {
    struct Page {
        std::string program;
        std::vector<std::string> mentions;
    };
    const std::vector<std::string> screenSettings{"VARNEL_UI", "VARNEL_ADAPTER", "VARNEL_RECORD", "VARNEL_PICTURES"};
    std::vector<Page> pages{{"designer", screenSettings},
                            {"picprint", screenSettings},
                            {"obr2png", {".OBR"}},
                            {"escp2png", {"--ibm", "LPT1.PRN"}}};
    pages[0].mentions.insert(pages[0].mentions.end(), {".OBR", ".JSON", "picprint(1)"});
    pages[1].mentions.insert(pages[1].mentions.end(), {"VARNEL_PRINTER", "LPT1.PRN", ".OBR"});
    for (const auto& name : testing::installedPrograms())
        if (name == "varnel-design") pages.push_back({name, {"--from", "--spice", "--json", "--edges"}});
    for (const auto& page : pages) {
        const auto file = prefix_ / "share/man/man1" / (page.program + ".1.gz");
        const auto run = runShell("MANWIDTH=80 man --warnings=w -l " + shellWord(file.string()));
        EXPECT_EQ(run.status, 0) << page.program;
        EXPECT_EQ(run.err, "") << page.program;
        for (const std::string section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
            EXPECT_NE(run.out.find("\n" + section + "\n"), std::string::npos) << page.program << ": " << section;
        for (const auto& mention : page.mentions)
            EXPECT_NE(run.out.find(mention), std::string::npos) << page.program << ": " << mention;
    }
}

// The scripted examples of the manual pages, run as printed there.
TEST_F(InstalledTree, ManualPageExamplesRunAsPrinted) {
    auto exampleOf = [&](const std::string& page, const std::string& start) {
        const auto text =
            runShell("MANWIDTH=200 man -l " + shellWord((prefix_ / "share/man/man1" / page).string())).out;
        const auto begin = text.find(start);
        if (begin == std::string::npos) return std::string();
        return text.substr(begin, text.find('\n', begin) - begin);
    };
    const auto designerExample = exampleOf("designer.1.gz", "printf 'PTLP");
    const auto printExample = exampleOf("picprint.1.gz", "printf 'EFILTER");
    const auto previewExample = exampleOf("picprint.1.gz", "escp2png prints.prn");
    ASSERT_FALSE(designerExample.empty() || printExample.empty() || previewExample.empty());

    const auto directory = testing::freshDirectory("examples");
    const auto inDirectory = "cd " + shellWord(directory.string()) +
                             " && export PATH=" + shellWord((prefix_ / "bin").string()) + ":$PATH VARNEL_UI=script && ";
    const auto design = runShell(inDirectory + designerExample);
    EXPECT_EQ(design.status, 3) << designerExample;
    EXPECT_NE(design.out.find("The order is"), std::string::npos) << design.out;
    // The picture the print example names, stored by designer.
    const auto store = runShell(inDirectory + "printf 'PTLP-1\\n-40\\nK1\\n2\\nPN50\\nTSFILTER\\nY\\033' | designer");
    ASSERT_TRUE(fs::exists(directory / "FILTER.OBR")) << store.err;
    const auto print = runShell(inDirectory + printExample + " && " + previewExample);
    EXPECT_EQ(print.status, 0) << printExample << "\n" << print.err;
    EXPECT_TRUE(fs::exists(directory / "prints.png"));
    fs::remove_all(directory);
}

TEST_F(InstalledTree, DesktopEntriesAreValidAndStartInstalledPrograms) {
    for (const std::string name : {"designer", "picprint"}) {
        const auto entry = prefix_ / "share/applications" / ("varnel-" + name + ".desktop");
        const auto validation = runShell("desktop-file-validate " + shellWord(entry.string()));
        EXPECT_EQ(validation.status, 0) << validation.out << validation.err;
        EXPECT_EQ(validation.out + validation.err, "");
        const auto keys = runShell("grep -E '^(Exec|Icon)=' " + shellWord(entry.string()));
        EXPECT_EQ(keys.out, "Exec=" + name + " --window\nIcon=varnel\n");
        // Without a display the window front-end says so, as VARNEL_UI=window does.
        const auto started = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                      shellWord((prefix_ / "bin" / name).string()) + " --window");
        EXPECT_EQ(started.status, 2) << started.err;
        EXPECT_NE(started.err.find("display"), std::string::npos) << started.err;
    }
}

TEST_F(InstalledTree, IconIsTheTitleBannerOnItsCyanBackground) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const auto file = prefix_ / "share/icons/hicolor/256x256/apps/varnel.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    ASSERT_EQ(image.width, 256u);
    ASSERT_EQ(image.height, 256u);
    auto pixel = [&](int x, int y) {
        const auto* p = &rgb[(static_cast<std::size_t>(y) * 256 + x) * 3];
        return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    };
    // The banner's three rows of 16 pixels stand in the middle: black on the
    // title screen's cyan, and nothing but cyan around them.
    const int bannerTop = (256 - 3 * 16) / 2;
    std::vector<int> blackInRow(256, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto colour = pixel(x, y);
            ASSERT_TRUE(colour == 0x000000 || colour == 0x00AAAA) << x << "," << y;
            blackInRow[static_cast<std::size_t>(y)] += colour == 0x000000;
        }
    }
    for (int y = 0; y < 256; ++y) {
        if (y < bannerTop || y >= bannerTop + 48) {
            EXPECT_EQ(blackInRow[static_cast<std::size_t>(y)], 0) << y;
        }
    }
    for (int band = 0; band < 3; ++band) {
        int black = 0;
        for (int y = bannerTop + band * 16; y < bannerTop + (band + 1) * 16; ++y)
            black += blackInRow[static_cast<std::size_t>(y)];
        EXPECT_GT(black, 0) << "banner row " << band + 1;
    }
}

}  // namespace
}  // namespace varnel
