/*
 * Renders tones as 16-bit samples: a tone's length becomes a sample count, which sizes its wave,
 * and a tune is its tones' waves appended in order.
 */
#include "frontends/speaker/square_wave.h"

#include <algorithm>
#include <cmath>

#include "console/nearest_whole.h"

namespace qa::speaker {

std::size_t samplesForMicros(std::int64_t micros) {
  if (micros <= 0) return 0;
  constexpr std::int64_t kMicrosPerSecond = 1'000'000;
  // Half the divisor added first rounds the division to the nearest sample: 54945 microseconds are
  // 2637.36 samples, so 2637.
  return static_cast<std::size_t>((micros * kSampleRate + kMicrosPerSecond / 2) / kMicrosPerSecond);
}

std::vector<std::int16_t> squareWave(double hz, std::int64_t micros) {
  const std::size_t count = samplesForMicros(micros);
  std::vector<std::int16_t> samples(count, 0);
  if (!(hz > 0) || count == 0) return samples;
  // A tone shorter than two ramps gets ramps of a quarter of its length each.
  const double ramp = std::min(kRampSeconds * kSampleRate, static_cast<double>(count) / 4.0);
  const double step = hz / kSampleRate;
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Zero at the first and the last sample, so neighbouring tones meet at silence.
    const double fromEdge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    const double gain = ramp > 0 ? std::min(1.0, fromEdge / ramp) : 1.0;
    const double level = phase < 0.5 ? kAmplitude : -kAmplitude;
    samples[i] = static_cast<std::int16_t>(nearestWhole(level * gain));
    phase += step;
    // Only the fraction of a period is kept, which the comparison with 0.5 needs.
    phase -= std::floor(phase);
  }
  return samples;
}

std::vector<std::int16_t> tuneSamples(const Tune& tune) {
  std::vector<std::int16_t> samples;
  for (const Tone& t : tune) {
    const std::vector<std::int16_t> tone = squareWave(t.hz, t.micros);
    samples.insert(samples.end(), tone.begin(), tone.end());
  }
  return samples;
}

}  // namespace qa::speaker
