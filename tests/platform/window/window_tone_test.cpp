// The speaker's tone as a square wave.

#include "platform/window_tone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::platform {
namespace {

// Sample indices where the sign changes.
std::vector<std::size_t> zeroCrossings(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) crossings.push_back(i);
    return crossings;
}

class ToneAtSampleRate : public ::testing::TestWithParam<int> {};

TEST_P(ToneAtSampleRate, Is220HzFor150Ms) {
    const int rate = GetParam();
    const auto samples = squareWave(220, 150, rate, 6000);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(rate * 150 / 1000));
    // 33 periods make 66 sign changes; the last may fall just past the end.
    const auto crossings = zeroCrossings(samples);
    ASSERT_GE(crossings.size(), 65u);
    EXPECT_LE(crossings.size(), 66u);
    // Between the first and the last crossing lie whole half periods.
    const double halfPeriods = static_cast<double>(crossings.size() - 1);
    const double seconds = static_cast<double>(crossings.back() - crossings.front()) / rate;
    EXPECT_NEAR(halfPeriods / 2 / seconds, 220.0, 220.0 * 0.005);
    for (auto sample : samples) ASSERT_EQ(std::abs(sample), 6000);
    EXPECT_GT(samples.front(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ToneAtSampleRate, ::testing::Values(8000, 22050, 44100, 48000));

TEST(Tone, HalfPeriodsStayEvenOverALongTone) {
    // 220 Hz does not divide 44100: the half periods are 100 or 101 samples, never drifting.
    const auto samples = squareWave(220, 10000, 44100, 100);
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] == samples[i - 1]) continue;
        const std::size_t run = i - runStart;
        ASSERT_TRUE(run == 100 || run == 101) << "half period of " << run << " samples at " << i;
        runStart = i;
    }
    EXPECT_EQ(zeroCrossings(samples).size(), 2u * 220 * 10 - 1);
}

TEST(Tone, NothingForAnEmptyRequest) {
    EXPECT_TRUE(squareWave(220, 0, 48000, 100).empty());
    EXPECT_TRUE(squareWave(0, 150, 48000, 100).empty());
}

}  // namespace
}  // namespace varnel::platform
