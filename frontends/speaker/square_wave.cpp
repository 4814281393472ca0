#include "frontends/speaker/square_wave.h"

#include <algorithm>
#include <cmath>

namespace qa::speaker {

std::size_t samplesForTicks(float ticks) {
  if (!(ticks > 0)) return 0;
  return static_cast<std::size_t>(std::llround(ticks / kTicksPerSecond * kSampleRate));
}

std::vector<std::int16_t> squareWave(float hz, float ticks) {
  const std::size_t count = samplesForTicks(ticks);
  std::vector<std::int16_t> samples(count, 0);
  if (!(hz > 0) || count == 0) return samples;
  // A tone shorter than two ramps gets ramps of a quarter of its length each.
  const double ramp = std::min(kRampSeconds * kSampleRate, static_cast<double>(count) / 4.0);
  const double step = static_cast<double>(hz) / kSampleRate;
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double fromEdge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    const double gain = ramp > 0 ? std::min(1.0, fromEdge / ramp) : 1.0;
    const double level = phase < 0.5 ? kAmplitude : -kAmplitude;
    samples[i] = static_cast<std::int16_t>(std::lround(level * gain));
    phase += step;
    phase -= std::floor(phase);
  }
  return samples;
}

}  // namespace qa::speaker
