// The seam between the console and a front-end: show the screen, hand over keys, play tunes.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"
#include "console/screen_buffer.h"
#include "console/spoken.h"
#include "console/tune.h"

namespace qa {

// Where the blinking cursor stands; it is visible only while the learner types a line.
struct CursorView {
  bool visible = false;
  int row = 1;
  int col = 1;
};

// Thrown by a device when the learner leaves at once (window closed, Ctrl+C); the program
// unwinds and the front-end exits with `status`.
struct ProgramQuit {
  int status = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // The console shows the screen whenever it starts to wait, so the learner sees it.
  virtual void present(const ScreenBuffer& screen, const CursorView& cursor) = 0;

  // The oldest waiting key; blocks up to `timeoutMs` (negative: until a key comes, 0: poll).
  // Keys that arrive while the program is busy stay queued in order.
  virtual std::optional<Key> readKey(int timeoutMs) = 0;

  // Waits without taking keys: they stay queued for later reads.
  virtual void sleepMicros(std::int64_t micros) = 0;

  // Queues a whole tune behind any still sounding and returns at once: the program goes on
  // while it plays, its tones one after another, each for its full length.
  virtual void play(const Tune& tune) = 0;

  // False where the graphics screen cannot be shown at all.
  virtual bool canShowGraphics() const { return true; }

  // Microseconds on the device's clock, for seeding and timing.
  virtual std::int64_t nowMicros() = 0;

  // Whether the display is a monochrome monitor (so it is until one is chosen): a device with
  // colours of its own, a terminal, then shows the console's light grey on black in them.
  virtual void setMonochromeMonitor(bool /*monochrome*/) {}

  // What the screen means, for a learner who cannot see it; said in order, before the wait that
  // follows. A device that cannot speak lets it pass.
  virtual void say(const Spoken& /*spoken*/) {}

  // The screen was cleared: what is said next begins a new screen, which a speaking device
  // says instead of what is left to say of the old one.
  virtual void screenCleared() {}

  // A key typed into a line, or the character Backspace erased, as it happens. A device that
  // cannot speak, or whose listener's screen reader echoes keys, lets it pass.
  virtual void echo(const SpokenKey& /*key*/) {}
};

}  // namespace qa
