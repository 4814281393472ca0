// What the speaker plays: a tune is a short list of tones, each a frequency and a length in
// the world's units. The drills write their tunes in ticks of the PC clock; they become a Tune
// here, once, before they reach a device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qa {

// `hz` 0 is a rest: silence for the tone's length.
struct Tone {
  int hz;
  std::int64_t micros;
  bool operator==(const Tone&) const = default;
};

using Tune = std::vector<Tone>;

// A tone as a drill's table gives it: hertz, and a length in ticks of the PC clock.
struct ClockTone {
  int hz;
  int ticks;
};

// Ticks to the nearest microsecond: 1 tick is 54,945 us, 10 ticks 549,451 us.
std::int64_t clockTicksToMicros(int ticks);

Tune tuneFromClockTicks(std::span<const ClockTone> tones);

}  // namespace qa
