/*
 * Turns the schematic band of a graphics screen, rows kSchematicTop to kSchematicBottom, into text
 * cropped to the box of its non-background pixels. It then compares that text with a checked-in
 * reference file. On a mismatch or a missing reference it writes the actual text and a PNG of the
 * whole screen into the build directory, and reports the first differing line. When
 * VARNEL_UPDATE_REFERENCES is 1, expectMatchesReference rewrites the reference instead.
 */
#include "tests/designer/graphics/result_screens/reference_picture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics_snapshot.h"
#include "tests/support/program_run.h"

namespace varnel::testing {
namespace {

namespace fs = std::filesystem;

struct Box {
    // The box starts inverted, with left at the width and right at -1, so the first drawn pixel
    // sets all four sides. If right is still less than left afterwards, no pixel was found.
    int left = platform::GraphicsAdapter::kWidth, top = kSchematicBottom + 1, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

// Any pixel whose colour is not 0 counts as drawn.
Box drawnBox(const platform::GraphicsAdapter& graphics) {
    Box box;
    for (int y = kSchematicTop; y <= kSchematicBottom; ++y)
        for (int x = 0; x < graphics.width(); ++x)
            if (graphics.pixel(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

char pixelChar(int colour) {
    if (colour == 0) return '.';
    if (colour == 1) return '#';
    // Colours 2 to 15 become their hex digit; the index needs the colour to be in 0..15.
    return "0123456789abcdef"[colour];
}

std::string readFile(const fs::path& file) {
    // The file is read in binary so its bytes compare exactly with the generated string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the 1-based number of the first line that differs, or 0 when both texts match. A line
// present in only one text counts as different, and "a\nb" against "a\nc" returns 2.
int firstDifferentLine(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return 0;
        if (moreLeft != moreRight || l != r) return line;
    }
}

fs::path referencePath(const std::string& name) {
    return sourceDir() / "tests/designer/graphics/result_screens/references" / (name + ".txt");
}

}  // namespace

std::string schematicPicture(const platform::GraphicsAdapter& graphics, const std::string& description) {
    std::ostringstream out;
    // The description is the first line, so a changed description also breaks the match.
    out << description << '\n';
    const Box box = drawnBox(graphics);
    if (box.empty()) {
        out << "nothing drawn in rows " << kSchematicTop << ".." << kSchematicBottom << '\n';
        return out.str();
    }
    out << "box x " << box.left << ".." << box.right << ", y " << box.top << ".." << box.bottom << '\n';
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) out << pixelChar(graphics.pixel(x, y));
        out << '\n';
    }
    return out.str();
}

::testing::AssertionResult matchesReference(const platform::GraphicsAdapter& graphics, const std::string& name,
                                            const std::string& description) {
    // A missing reference fails even when the band is empty.
    const std::string actual = schematicPicture(graphics, description);
    const fs::path reference = referencePath(name);
    const bool present = fs::exists(reference);
    const std::string expected = present ? readFile(reference) : std::string();
    if (present && expected == actual) return ::testing::AssertionSuccess();

    const fs::path actualDir = buildDir() / "tests/result_screens_actual";
    fs::create_directories(actualDir);
    // The actual picture is written before the failure is built, so the file the message points to
    // exists.
    std::ofstream(actualDir / (name + ".txt"), std::ios::binary) << actual;
    platform::writeGraphicsPng(graphics, actualDir / (name + ".png"));
    auto failure = ::testing::AssertionFailure();
    if (!present)
        failure << "no reference picture " << reference;
    else
        failure << "schematic differs from " << reference << " from line " << firstDifferentLine(expected, actual);
    return failure << "; actual picture in " << (actualDir / (name + ".txt"))
                   << " (VARNEL_UPDATE_REFERENCES=1 rewrites the references)";
}

void expectMatchesReference(const platform::GraphicsAdapter& graphics, const std::string& name,
                            const std::string& description) {
    const char* update = std::getenv("VARNEL_UPDATE_REFERENCES");
    // Only the exact value "1" selects update mode. GTEST_SKIP returns from this helper, so no
    // comparison follows and the test is marked skipped.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(referencePath(name), std::ios::binary) << schematicPicture(graphics, description);
        GTEST_SKIP() << "wrote " << referencePath(name);
    }
    EXPECT_TRUE(matchesReference(graphics, name, description));
}

}  // namespace varnel::testing
