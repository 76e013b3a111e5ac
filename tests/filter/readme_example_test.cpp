// The whole program of the documentation's section on the filter library:
// the page shows docs/filter_example.cpp as it is, the build compiles it, and
// it prints the design it promises.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include "varnel/filter/design.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README and the pages under docs/, all of them as a reader finds them.
std::string documentationText() {
    std::string text = textOf(testing::sourceDir() / "README.md");
    for (const auto& entry : std::filesystem::directory_iterator(testing::sourceDir() / "docs"))
        if (entry.path().extension() == ".md") text += textOf(entry.path());
    return text;
}

TEST(ReadmeExample, IsTheProgramTheBuildCompiles) {
    const std::string program = textOf(testing::sourceDir() / "docs/filter_example.cpp");
    ASSERT_FALSE(program.empty());
    EXPECT_NE(documentationText().find("```cpp\n" + program + "```\n"), std::string::npos);
}

// Order 5 with the tabulated g1 = 2.1349 of the 1 dB Chebyshev prototype:
// L1 = g1 Rin / (2 pi fc); the load of an odd order is Rin again.
TEST(ReadmeExample, PrintsTheFifthOrderLadderItDescribes) {
    const auto run = testing::runProgramWith("readme_filter_example", {});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "order 5, Rout 50 ohm");
    int elements = 0;
    for (int index = 0; std::getline(lines, line); ++elements) {
        double henry = 0, farad = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d: %lf H %lf F", &index, &henry, &farad), 3) << line;
        EXPECT_EQ(index, elements + 1);
        if (index == 1) {
            EXPECT_NEAR(henry, 2.1349 * 50 / (2 * std::numbers::pi * 1e3), 1e-6);
        }
    }
    EXPECT_EQ(elements, 5);
}

// The elliptic example: order 7 and its three notches.
TEST(ReadmeExample, EllipticLowPassHasOrderSevenAndItsNotches) {
    using namespace ::varnel::filter;
    Requirements steep;
    steep.approximation = Approximation::Elliptic;
    steep.passAttenuationDb = -0.5;
    steep.stopAttenuationDb = -60;
    steep.edgeHz = {1e3, 1.3e3};
    const Design elliptic = design(steep);
    EXPECT_EQ(elliptic.order, 7);
    Requirements chebyshev = steep;
    chebyshev.approximation = Approximation::Chebyshev;
    EXPECT_EQ(estimateOrder(chebyshev).order, 12);
    const auto zeros = transmissionZerosHz(elliptic.function, steep.response, elliptic.estimate);
    ASSERT_EQ(zeros.size(), 3u);
    EXPECT_NEAR(zeros[0], 1237.28, 0.01);
    EXPECT_NEAR(zeros[1], 1423.13, 0.01);
    EXPECT_NEAR(zeros[2], 2291.66, 0.01);
}

}  // namespace
}  // namespace varnel
