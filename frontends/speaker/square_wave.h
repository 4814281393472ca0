// The speaker's samples: a square wave with short ramps, in the one format the device is opened in.
#pragma once

#include <cstdint>
#include <vector>

#include "console/tune.h"

namespace qa::speaker {

// Mono 16-bit samples at this rate; the disk-capture test reads them back in the same format.
constexpr int kSampleRate = 48000;
// About a quarter of full scale: clearly audible, never harsh next to other sounds on a desktop.
constexpr std::int16_t kAmplitude = 8000;
// Each edge of a tone rises or falls over this long, so tones start and stop without a click.
constexpr double kRampSeconds = 0.002;
// Samples that `micros` microseconds last, rounded to the nearest sample.
std::size_t samplesForMicros(std::int64_t micros);

// One tone, starting at the top of a period. A frequency or length that is not positive gives
// silence of the tone's length (a length that is not positive gives nothing).
std::vector<std::int16_t> squareWave(double hz, std::int64_t micros);

// A whole tune, its tones back to back.
std::vector<std::int16_t> tuneSamples(const Tune& tune);

}  // namespace qa::speaker
