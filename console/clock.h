// The two clocks the front-ends read: a steady one for waits and blinking, which no change of
// the time of day moves, and the time of day, which seeds every run's problems differently.
#pragma once

#include <chrono>
#include <cstdint>

namespace qa {

// How long the cursor stays on, and then off: the PC's cursor changed about every 16 frames of
// its 60 Hz screen.
constexpr std::int64_t kCursorBlinkMicros = 267'000;

inline std::int64_t steadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

inline std::int64_t wallClockMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qa
