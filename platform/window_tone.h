#pragma once
// The PC speaker's tone as audio samples: the timer drives the speaker with a
// square wave, so the tone is one too.

#include <cstdint>
#include <vector>

namespace varnel::platform {

// Mono signed 16-bit samples of a square wave of `frequencyHz` lasting
// `durationMs`, starting with a high half period.
std::vector<std::int16_t> squareWave(int frequencyHz, int durationMs, int sampleRate, std::int16_t amplitude);

}  // namespace varnel::platform
