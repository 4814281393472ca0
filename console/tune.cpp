#include "console/tune.h"

#include "console/nearest_whole.h"

namespace qa {

namespace {

// The PC clock that the drills count their tone lengths in.
constexpr double kClockTicksPerSecond = 18.2;

}  // namespace

std::int64_t clockTicksToMicros(int ticks) {
  return nearestWhole(static_cast<double>(ticks) * 1'000'000.0 / kClockTicksPerSecond);
}

Tune tuneFromClockTicks(std::span<const ClockTone> tones) {
  Tune tune;
  tune.reserve(tones.size());
  for (const ClockTone& t : tones) tune.push_back({t.hz, clockTicksToMicros(t.ticks)});
  return tune;
}

}  // namespace qa
