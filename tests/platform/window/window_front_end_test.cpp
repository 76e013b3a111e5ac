// The window front-end as a user meets it: designer in a window on the X
// display, keys typed with xdotool, the window's pixels read back from the X
// server.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc_font.h"
#include "tests/platform/window/x_display.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

using namespace std::chrono_literals;

// The upper bound for each eventually() wait.
constexpr auto kPatience = 10s;

// Collects the command's standard output. If popen fails, the result is an empty string, which
// callers read as "nothing found".
std::string shellOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// Polls every 50 ms until the deadline. The final check after the loop still counts a condition
// that came true during the last sleep.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

using testing::Picture;

// Any read failure returns the picture as it was default-constructed, so callers detect it through
// its size. Each RGB triple is packed into 0xRRGGBB, the form the colour constants use.
Picture readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return picture;
}

// designer started in a window, in its own directory, ended when the test ends.
class WindowedDesigner {
public:
    // The parent keeps the child's pid and returns. The child sends stdout and stderr to the files
    // "out" and "err", then changes into the directory so anything the program writes lands there.
    // The entries in environment are set last and override earlier ones. Exit 126 means chdir
    // failed; 127 means exec failed.
    WindowedDesigner(const std::filesystem::path& directory, const std::map<std::string, std::string>& environment) {
        const auto executable = testing::buildDir() / "designer";
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int out = ::open((directory / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((directory / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        ::setenv("VARNEL_UI", "window", 1);
        // In the sanitizer build: the virtual display's software OpenGL driver
        // leaks when SDL unloads it, where LeakSanitizer can no longer name it.
        // The program's own memory is checked by its keystroke-script runs.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // SIGKILL is sent only while no exit status has been collected, and the child is then reaped.
    ~WindowedDesigner() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WindowedDesigner(const WindowedDesigner&) = delete;
    WindowedDesigner& operator=(const WindowedDesigner&) = delete;

    pid_t pid() const { return pid_; }
    // Stays true until status() has collected an exit.
    bool running() const { return pid_ > 0 && !status_; }
    // The exit status once the program has ended.
    std::optional<int> status() {
        // WNOHANG keeps the check from blocking. Once reaped, the status is cached, because the
        // pid cannot be waited for again. A death by signal is reported as 128 + signal, so SIGINT
        // gives 130.
        if (!status_ && pid_ > 0) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class WindowFrontEnd : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body when there is no display or no xdotool.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display (run the tests through ./run)";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
        display_ = testing::XDisplay::open();
        ASSERT_NE(display_, nullptr) << "cannot open the X display " << display;
        directory_ = testing::freshDirectory("window");
    }
    void TearDown() override {
        // The program is killed before its directory is removed.
        designer_.reset();
        if (!directory_.empty()) std::filesystem::remove_all(directory_);
    }

    void start(const std::map<std::string, std::string>& environment = {}) {
        designer_ = std::make_unique<WindowedDesigner>(directory_, environment);
        // strtoul reads the first window id that xdotool prints and gives 0 when nothing is
        // printed, so the loop waits for a visible window of this pid.
        ASSERT_TRUE(eventually([&] {
            const std::string found =
                shellOutput("xdotool search --onlyvisible --pid " + std::to_string(designer_->pid()));
            window_ = std::strtoul(found.c_str(), nullptr, 10);
            return window_ != 0;
        })) << "no window appeared; "
            << file("err");
        // Focus is needed so that typed keys reach this window.
        xdotool("windowfocus --sync " + std::to_string(window_));
    }

    void xdotool(const std::string& arguments) {
        // Used inside void helpers, so a failing ASSERT only returns from the helper.
        ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()), 0) << arguments;
    }

    // Types the keys, a line feed as the Enter key.
    void typeKeys(const std::string& keys) {
        // Splits the keys at each '\n'. For "ab\n": "ab" is typed, then Return, start becomes 3;
        // the next pass finds end 3, types nothing, and leaves the loop.
        std::size_t start = 0;
        while (start <= keys.size()) {
            const std::size_t end = std::min(keys.find('\n', start), keys.size());
            if (end > start) xdotool("type --delay 15 -- '" + keys.substr(start, end - start) + "'");
            if (end < keys.size()) xdotool("key Return");
            start = end + 1;
        }
    }

    Picture capture() const { return display_->capture(window_); }

    std::string file(const std::string& name) const {
        std::ifstream in(directory_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Returns nullopt if the program is still running after kPatience.
    std::optional<int> statusWithin() {
        eventually([&] { return designer_->status().has_value(); });
        return designer_->status();
    }

    std::unique_ptr<testing::XDisplay> display_;
    unsigned long window_ = 0;
    std::filesystem::path directory_;
    std::unique_ptr<WindowedDesigner> designer_;
};

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kCyan = 0x00AAAA;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr int kTextTop = 40;  // the 400 text rows stand in the middle of the 480

// The pixels of a text cell (1-based) in a window at `scale` with the frame at (left, top).
struct CellView {
    const Picture& picture;
    int scale;
    int left = 0;
    int top = 0;
    std::uint32_t at(int column, int row, int line, int bit) const {
        return picture.at(left + ((column - 1) * 8 + bit) * scale, top + (kTextTop + (row - 1) * 16 + line) * scale);
    }
    // Whether the cell shows `code` in `foreground` on `background` at every window pixel.
    bool shows(int column, int row, std::uint8_t code, std::uint32_t foreground, std::uint32_t background) const {
        // Bit 0 is the glyph byte's top bit (0x80). Every glyph pixel covers scale * scale window
        // pixels, and all of them must match.
        for (int line = 0; line < 16; ++line) {
            const std::uint8_t bits = platform::kGlyphs8x16[code * 16 + line];
            for (int bit = 0; bit < 8; ++bit)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + ((column - 1) * 8 + bit) * scale + dx;
                        const int y = top + (kTextTop + (row - 1) * 16 + line) * scale + dy;
                        if (picture.at(x, y) != ((bits & (0x80 >> bit)) ? foreground : background)) return false;
                    }
        }
        return true;
    }
};

TEST_F(WindowFrontEnd, TitleScreenShowsTheBannerOnCyanAtTwiceTheSizeWithTheProgramsName) {
    start();
    Picture shot;
    // Waits until the window is 1280 x 960 and the first text row shows cyan, so the checks below
    // do not read a half-drawn screen.
    ASSERT_TRUE(eventually([&] {
        shot = capture();
        return shot.width == 1280 && shot.height == 960 && CellView{shot, 2}.at(40, 1, 0, 0) == kCyan;
    })) << "window "
        << shot.width << "x" << shot.height;
    const CellView cells{shot, 2};
    // The banner: black PC arrows and letters on cyan, in the VGA's 8 x 16 glyphs.
    EXPECT_TRUE(cells.shows(23, 4, ' ', kBlack, kCyan));
    // 0x1F, 0x10, 0x11 and 0x1E are looked up as codes in the PC glyph table.
    EXPECT_TRUE(cells.shows(24, 4, 0x1F, kBlack, kCyan));
    EXPECT_TRUE(cells.shows(24, 5, 0x10, kBlack, kCyan));
    EXPECT_TRUE(cells.shows(32, 5, 'V', kBlack, kCyan));
    EXPECT_TRUE(cells.shows(34, 5, 'A', kBlack, kCyan));
    EXPECT_TRUE(cells.shows(52, 5, 0x11, kBlack, kCyan));
    EXPECT_TRUE(cells.shows(24, 6, 0x1E, kBlack, kCyan));
    EXPECT_TRUE(cells.shows(10, 8, '(', kWhite, kCyan));
    EXPECT_TRUE(cells.shows(26, 10, 'f', 0x55FF55, kCyan));
    EXPECT_TRUE(cells.shows(2, 14, 'C', kBlack, kLightGrey));
    EXPECT_TRUE(cells.shows(70, 20, ' ', kBlack, kLightGrey));
    // Black where the monitor shows no text rows.
    EXPECT_EQ(shot.at(0, 0), kBlack);
    EXPECT_EQ(shot.at(1279, 959), kBlack);
    // y = 79 is the last window row above the text area at scale 2.
    EXPECT_EQ(shot.at(640, kTextTop * 2 - 1), kBlack);

    EXPECT_EQ(display_->title(window_), "designer");
}

TEST_F(WindowFrontEnd, ResizedWindowKeepsAWholeScaleCentredWithSharpPixels) {
    start();
    Picture reference;
    ASSERT_TRUE(eventually([&] {
        reference = capture();
        return reference.width == 1280 && CellView{reference, 2}.at(40, 1, 0, 0) == kCyan;
    }));
    // The window must lie on the screen for its pixels to be read back.
    xdotool("windowmove --sync " + std::to_string(window_) + " 0 0");
    struct Size {
        int width, height, scale, left, top;
    };
    // Each expected frame uses the largest whole scale that fits, centred in the window. For 1000
    // x 700: scale 1, left (1000-640)/2 = 180, top (700-480)/2 = 110. For 1500 x 1100: scale 2,
    // left (1500-1280)/2 = 110, top (1100-960)/2 = 70.
    for (const Size size : {Size{1000, 700, 1, 180, 110}, Size{1500, 1100, 2, 110, 70}, Size{700, 500, 1, 30, 10}}) {
        xdotool("windowsize --sync " + std::to_string(window_) + " " + std::to_string(size.width) + " " +
                std::to_string(size.height));
        // The upper half of the title screen (no cursor there) as in the reference, pixel for pixel.
        const auto matches = [&](const Picture& shot) {
            if (shot.width != size.width || shot.height != size.height) return false;
            // Pixel rows 40 to 231 cover text rows 1 to 12. Each screen pixel is compared with the
            // reference pixel at (2x, 2y), the top-left of its 2 x 2 block.
            for (int y = kTextTop; y < kTextTop + 12 * 16; ++y)
                for (int x = 0; x < 640; ++x)
                    for (int d = 0; d < size.scale * size.scale; ++d)
                        if (shot.at(size.left + x * size.scale + d % size.scale,
                                    size.top + y * size.scale + d / size.scale) != reference.at(2 * x, 2 * y))
                            return false;
            // Just left of the frame and at the window corner, the window must be black.
            return shot.at(size.left - 1, size.top + 100) == kBlack && shot.at(0, 0) == kBlack;
        };
        EXPECT_TRUE(eventually([&] { return matches(capture()); })) << size.width << "x" << size.height;
    }
}

TEST_F(WindowFrontEnd, PassiveDesignResultIsTheRecordedScreenAtTwiceTheSize) {
    const auto record = directory_ / "record";
    // With VARNEL_RECORD set, each graphics screen is expected in that directory as a PNG with a
    // JSON file of the same name beside it.
    start({{"VARNEL_RECORD", record.string()}});
    // A pass-band attenuation above 0 dB is refused with the tone, then the design goes through.
    typeKeys("PTLP5\n-1\n-40\nK1\n2\nPN50\nT");
    std::filesystem::path resultPng;
    ASSERT_TRUE(eventually([&] {
        for (const auto& entry : std::filesystem::directory_iterator(record))
            if (entry.path().extension() == ".png") resultPng = entry.path();
        return !resultPng.empty();
    })) << "no graphics screen was recorded; "
        << file("err");
    const auto snapshot = testing::readJson(std::filesystem::path(resultPng).replace_extension(".json"));
    // The refused -1 dB entry is expected to count as exactly one tone.
    EXPECT_EQ(snapshot["tones"], 1);
    const Picture recorded = readPng(resultPng);
    ASSERT_EQ(recorded.width, 640);
    ASSERT_EQ(recorded.height, 480);

    long differences = 0;
    const bool same = eventually([&] {
        const Picture shot = capture();
        if (shot.width != 1280 || shot.height != 960) return false;
        differences = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 1280; ++x) differences += shot.at(x, y) != recorded.at(x / 2, y / 2);
        return differences == 0;
    });
    EXPECT_TRUE(same) << differences << " window pixels differ from the recorded screen";

    // Quit ends the program normally.
    typeKeys("Q");
    EXPECT_EQ(statusWithin(), 0) << file("err");
}

TEST_F(WindowFrontEnd, ClosingTheWindowEndsTheProgramAtOnceAsCtrlCDoes) {
    start();
    typeKeys("PT");
    display_->requestClose(window_);
    // 130 is 128 + SIGINT, the status that status() reports for an interrupt.
    EXPECT_EQ(statusWithin(), 130);
}

TEST_F(WindowFrontEnd, CtrlCInTheWindowEndsTheProgramAtOnce) {
    start();
    typeKeys("P");
    xdotool("key ctrl+c");
    EXPECT_EQ(statusWithin(), 130);
}

TEST_F(WindowFrontEnd, MessageLeftOnTheTextScreenAtTheEndReachesTheTerminal) {
    // With the "cga" adapter the program is expected to end without a window, so it is not started
    // through start().
    designer_ =
        std::make_unique<WindowedDesigner>(directory_, std::map<std::string, std::string>{{"VARNEL_ADAPTER", "cga"}});
    EXPECT_EQ(statusWithin(), 0);
    // The message left on the text screen reaches stdout with its 17 leading blanks and a line
    // feed.
    EXPECT_EQ(file("out"), std::string(17, ' ') + "Improper graphic card.\n");
}

TEST(WindowWithoutDisplay, EndsWithOneLineAndStatus2) {
    // No display named, and one named where no X server listens.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "designer: there is no display to open a window on (neither X11 nor Wayland runs)\n"},
        {":4711", "designer: there is no display to open a window on (DISPLAY=:4711 cannot be reached)\n"}};
    // The sanitizer build passes over what the D-Bus client keeps at exit.
    const std::string leaks = "print_suppressions=0:suppressions=" +
                              (testing::sourceDir() / "tests/platform/window/display_probe_leaks.supp").string();
    // Display variables that could lead to a Wayland display or a chosen SDL driver are emptied,
    // so only DISPLAY varies between the two cases. Each case expects status 2, its one-line
    // message on stderr, and nothing on stdout.
    for (const auto& [display, message] : cases) {
        const auto run = testing::runProgram("designer", "",
                                             {{"VARNEL_UI", "window"},
                                              {"DISPLAY", display},
                                              {"WAYLAND_DISPLAY", ""},
                                              {"SDL_VIDEODRIVER", ""},
                                              {"LSAN_OPTIONS", leaks}});
        EXPECT_EQ(run.status, 2) << display;
        EXPECT_EQ(run.err, message);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace varnel
