#include "platform/window_tone.h"

namespace varnel::platform {

std::vector<std::int16_t> squareWave(int frequencyHz, int durationMs, int sampleRate, std::int16_t amplitude) {
    if (frequencyHz <= 0 || durationMs <= 0 || sampleRate <= 0) return {};
    const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(sampleRate) * durationMs / 1000);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Which half period sample i falls in, in whole numbers so that no drift builds up.
        const std::int64_t halfPeriod = static_cast<std::int64_t>(i) * 2 * frequencyHz / sampleRate;
        samples[i] = halfPeriod % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
    }
    return samples;
}

}  // namespace varnel::platform
