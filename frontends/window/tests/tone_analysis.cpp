#include "frontends/window/tests/tone_analysis.h"

#include <cmath>
#include <cstdlib>

namespace qa::speaker {

namespace {

// Spacings that differ by more than this share from a tone's mean start a new tone. A square
// wave's half periods alternate between two whole sample counts, up to 8% apart at 3 kHz.
constexpr double kSpacingTolerance = 0.2;
// Silence of this long between crossings ends a tone (the lowest tone, 46 Hz, crosses every
// 11 ms).
constexpr double kSilenceSeconds = 0.03;
// Fewer crossings than this are a click, not a tone.
constexpr int kMinCrossings = 6;

struct Run {
  long first = 0;  // sample of the first crossing
  long last = 0;   // sample of the last crossing
  int spacings = 0;
  double meanSpacing() const { return static_cast<double>(last - first) / spacings; }
};

}  // namespace

std::vector<HeardTone> findTones(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<long> crossings;
  int sign = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int s = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
    if (s == 0) continue;
    if (sign != 0 && s != sign) crossings.push_back(static_cast<long>(i));
    sign = s;
  }

  const long silence = static_cast<long>(kSilenceSeconds * sampleRate);
  std::vector<Run> runs;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    const long spacing = crossings[i] - crossings[i - 1];
    bool joins = false;
    if (!runs.empty() && runs.back().last == crossings[i - 1] && spacing < silence) {
      const double mean = runs.back().meanSpacing();
      joins = std::abs(static_cast<double>(spacing) - mean) <= kSpacingTolerance * mean;
    }
    if (joins) {
      runs.back().last = crossings[i];
      ++runs.back().spacings;
    } else if (spacing < silence) {
      runs.push_back({crossings[i - 1], crossings[i], 1});
    }
  }

  std::vector<HeardTone> tones;
  long lastEnd = 0;
  for (const Run& run : runs) {
    if (run.spacings + 1 < kMinCrossings) continue;
    const double hz = sampleRate / (2.0 * run.meanSpacing());
    // The first crossing comes half a period into the tone, so a tone lasts one spacing more
    // than its crossings span.
    const double seconds = static_cast<double>(run.last - run.first) / sampleRate + 1.0 / (2 * hz);
    const double millis = seconds * 1000;
    if (!tones.empty() && run.first - lastEnd < silence &&
        std::abs(tones.back().hz - hz) <= 0.05 * hz) {
      tones.back().millis += millis;  // one tone that a stray crossing split in two
    } else {
      tones.push_back({hz, millis});
    }
    lastEnd = run.last;
  }
  return tones;
}

}  // namespace qa::speaker
