// The response plot as a reader of a report meets it: over a table of
// designs no text of the SVG overlaps another, every frequency axis has
// labelled ticks, and every worst point the report names is marked inside
// the attenuation panel. The boxes are taken from the SVG itself: each text
// is a group of glyphs placed by <use x= y=>, each glyph's outline a path.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"
#include "tools/varnel_design/response_plot.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct TextBox {
    double left, top, right, bottom;  // points, y downwards as the SVG places text
};

bool overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

std::vector<TextBox> textBoxes(const std::string& svg) {
    std::map<std::string, TextBox> glyphs;
    static const std::regex glyph(R"re(<symbol overflow="visible" id="([^"]+)">\s*<path[^>]*d="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), glyph); it != std::sregex_iterator(); ++it) {
        const auto numbers = numbersIn((*it)[2].str());
        if (numbers.size() < 2) continue;
        TextBox box{1e9, 1e9, -1e9, -1e9};
        for (std::size_t k = 0; k + 1 < numbers.size(); k += 2)
            box = {std::min(box.left, numbers[k]), std::min(box.top, numbers[k + 1]),
                   std::max(box.right, numbers[k]), std::max(box.bottom, numbers[k + 1])};
        glyphs[(*it)[1].str()] = box;
    }
    std::vector<TextBox> boxes;
    static const std::regex group(R"re(<g style="fill:[^"]*">((\s*<use[^>]*/>)+)\s*</g>)re");
    static const std::regex use(R"re(href="#([^"]+)" x="([^"]+)" y="([^"]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator(); ++it) {
        const std::string uses = (*it)[1].str();
        std::optional<TextBox> text;
        for (auto u = std::sregex_iterator(uses.begin(), uses.end(), use); u != std::sregex_iterator(); ++u) {
            const auto found = glyphs.find((*u)[1].str());
            if (found == glyphs.end()) continue;
            const double x = std::stod((*u)[2].str()), y = std::stod((*u)[3].str());
            const TextBox& g = found->second;
            const TextBox placed{x + g.left, y + g.top, x + g.right, y + g.bottom};
            text = text ? TextBox{std::min(text->left, placed.left), std::min(text->top, placed.top),
                                  std::max(text->right, placed.right), std::max(text->bottom, placed.bottom)}
                        : placed;
        }
        if (text) boxes.push_back(*text);
    }
    return boxes;
}

// The centres of the circles that mark the named points, in the page's
// points from its lower left corner (the paths' own coordinates).
std::vector<std::pair<double, double>> markCentres(const std::string& svg) {
    std::vector<std::pair<double, double>> centres;
    const std::string width = "stroke-width:1.75;";
    for (auto at = svg.find(width); at != std::string::npos; at = svg.find(width, at + 1)) {
        const auto start = svg.find(" d=\"", at) + 4;
        const auto numbers = numbersIn(svg.substr(start, svg.find('"', start) - start));
        double x = 0, y = 0;
        for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
            x += numbers[k];
            y += numbers[k + 1];
        }
        const double count = static_cast<double>(numbers.size() / 2);
        centres.push_back({x / count, y / count});
    }
    return centres;
}

// Texts standing within three lines below a panel, across its width: its
// frequency labels.
int labelsBelow(const std::vector<TextBox>& boxes, const tools::Viewport& panel) {
    const double bottom = tools::kPlotHeight * (1 - panel.bottom);
    const double left = tools::kPlotWidth * panel.left, right = tools::kPlotWidth * panel.right;
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const TextBox& box) {
        const double middle = (box.left + box.right) / 2;
        return box.top > bottom && box.top < bottom + 30 && middle >= left && middle <= right;
    }));
}

// The report's lines naming a frequency of a check: "worst pass-band
// attenuation -0.7618 dB   at 316.868 Hz".
int namedPoints(const std::string& report) {
    static const std::regex named(R"((worst pass-band|least stop-band) attenuation -?[0-9.]+ dB +at )");
    return static_cast<int>(std::distance(std::sregex_iterator(report.begin(), report.end(), named),
                                          std::sregex_iterator()));
}

struct PlottedDesign {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const PlottedDesign& design, std::ostream* out) { *out << design.name; }

class PlotLayout : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = testing::freshDirectory("varnel-design-plot-layout");
        const char* options = std::getenv("LSAN_OPTIONS");
        if (options) saved_ = options;
        const auto file = testing::sourceDir() / "tests/tools/varnel_design/plot_leaks.supp";
        ::setenv("LSAN_OPTIONS", (saved_.value_or("") + ":print_suppressions=0:suppressions=" + file.string()).c_str(),
                 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("LSAN_OPTIONS", saved_->c_str(), 1);
        else ::unsetenv("LSAN_OPTIONS");
        fs::remove_all(directory_);
    }

    fs::path directory_;
    std::optional<std::string> saved_;
};

class PlotLayoutOfDesigns : public PlotLayout, public ::testing::WithParamInterface<PlottedDesign> {};

TEST_P(PlotLayoutOfDesigns, TextsStandApartAxesAreLabelledAndNamedPointsAreMarked) {
    auto arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--plot", "plot.svg", "--plot", "plot.png"});
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = testing::fileText(directory_ / "plot.svg");

    const auto boxes = textBoxes(svg);
    ASSERT_GT(boxes.size(), 20u);
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(overlap(boxes[a], boxes[b]))
                << "text at " << boxes[a].left << "," << boxes[a].top << " overlaps text at " << boxes[b].left << ","
                << boxes[b].top;
    for (const auto& panel : {tools::kAttenuationViewport, tools::kDetailViewport, tools::kDelayViewport})
        EXPECT_GE(labelsBelow(boxes, panel), 2) << "panel from " << panel.left << " to " << panel.right;

    // Every check in the report names its worst pass-band and least
    // stop-band point; each has its circle in the attenuation panel.
    const int named = namedPoints(run.out);
    const auto& panel = tools::kAttenuationViewport;
    int inside = 0;
    for (const auto& [x, y] : markCentres(svg))
        if (x >= panel.left * tools::kPlotWidth && x <= panel.right * tools::kPlotWidth &&
            y >= panel.bottom * tools::kPlotHeight && y <= panel.top * tools::kPlotHeight)
            ++inside;
    EXPECT_EQ(inside, named) << run.out;

    // The PNG reads back through libpng at its size, and is drawn on.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (directory_ / "plot.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, static_cast<unsigned>(tools::kPlotWidth));
    EXPECT_EQ(image.height, static_cast<unsigned>(tools::kPlotHeight));
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](png_byte b) { return b < 128; }), 10000);
}

// The time plot of a high-pass (its step settles to 0) and of a low-pass
// with standard values: texts apart, the report and record carry the step.
TEST_F(PlotLayout, TimePlotTextsStandApartAndTheReportGivesTheStep) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--edges", "1k,2k", "--response", "highpass"},
          std::vector<std::string>{"--edges", "1k,2k", "--series", "E12", "--fit"}}) {
        auto asked = arguments;
        asked.insert(asked.end(), {"--plot-time", "time.svg", "--plot-time", "time.png"});
        const auto run = testing::runDesignTool(asked, directory_);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto boxes = textBoxes(testing::fileText(directory_ / "time.svg"));
        ASSERT_GT(boxes.size(), 10u);
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(overlap(boxes[a], boxes[b]));
        EXPECT_NE(run.out.find("Step response of the exact values:\n"), std::string::npos) << run.out;
        EXPECT_GT(fs::file_size(directory_ / "time.png"), 10000u);
    }
}

// A 10 MHz elliptic ladder's ports: texts apart; the report's worst
// pass-band return loss is the record's, and a lossless ladder's input
// impedance reflects what it does not pass: |S11|^2 = 1 - |S21|^2 at the
// worst pass-band point, whose loss the check reports.
TEST_F(PlotLayout, PortPlotTextsStandApartAndTheRecordGivesTheReturnLoss) {
    const auto run = testing::runDesignTool({"--edges", "10M,13M", "--approximation", "elliptic", "--plot-ports",
                                             "ports.svg", "--json", "record.json"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto boxes = textBoxes(testing::fileText(directory_ / "ports.svg"));
    ASSERT_GT(boxes.size(), 10u);
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(overlap(boxes[a], boxes[b]));
    const auto record = testing::readJson(directory_ / "record.json").at("analysis");
    const double worstLossDb = -record.at("exact").at("worstPassDb").get<double>();
    const auto& ports = record.at("ports");
    const double reflected = 1 - std::pow(10.0, -worstLossDb / 10);
    EXPECT_NEAR(ports.at("worstPassReturnLossDb").get<double>(), -10 * std::log10(reflected), 1e-6);
    EXPECT_EQ(ports.at("frequenciesHz").size(), ports.at("returnLossDb").size());
    EXPECT_NE(run.out.find("  worst pass-band return loss "), std::string::npos) << run.out;
}

// An inverting cascade's step falls: its texts and legend still stand apart.
TEST_F(PlotLayout, TimePlotOfACascadeIsDrawnAndItsPortsAreRefusedInOneLine) {
    const auto run = testing::runDesignTool(
        {"--edges", "1k,2k", "--filter", "active", "--order", "5", "--gbw", "100k", "--plot-time", "t.svg"},
        directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Step response of the exact values, op-amp GBW 100 kHz:\n  final value "),
              std::string::npos)
        << run.out;
    const auto boxes = textBoxes(testing::fileText(directory_ / "t.svg"));
    ASSERT_GT(boxes.size(), 10u);
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(overlap(boxes[a], boxes[b]));
    const auto ports = testing::runDesignTool({"--edges", "1k,2k", "--filter", "active", "--plot-ports", "p.png"},
                                              directory_);
    EXPECT_EQ(ports.status, 1);
    EXPECT_EQ(ports.err, "varnel-design: --plot-ports: only a ladder has ports to draw, not an active cascade\n");
}

INSTANTIATE_TEST_SUITE_P(
    Designs, PlotLayoutOfDesigns,
    ::testing::Values(
        PlottedDesign{"LowPassFittedToE24", {"--edges", "1k,2k", "--series", "E24", "--fit"}},
        PlottedDesign{"HighPass", {"--edges", "1k,2k", "--response", "highpass"}},
        PlottedDesign{"NarrowBandPass",
                      {"--response", "bandpass", "--edges", "10.4M,10.6M,10.8M,11M", "--approximation", "elliptic"}},
        PlottedDesign{"BandRejectWithCloseEdges",
                      {"--response", "bandreject", "--edges", "950,990,1010,1050", "--stop-db", "-30"}},
        PlottedDesign{"OneHertz", {"--edges", "1,2", "--series", "E12", "--q", "L=30"}},
        PlottedDesign{"FiveHundredMegahertzElliptic", {"--edges", "500M,700M", "--approximation", "elliptic"}},
        PlottedDesign{"CascadeWithASlowOpAmp",
                      {"--edges", "1k,2k", "--filter", "active", "--approximation", "elliptic", "--gbw", "50k",
                       "--series", "E96", "--tolerance", "R=1%,C=5%", "--trials", "50"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
