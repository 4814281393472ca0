// The seam between the console and a front-end: show the screen, hand over keys, sound tones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_buffer.h"

namespace qa {

// A key as the program sees it: one character (its CP437 code; Enter 13, Backspace 8, Tab 9,
// Esc 27) or two, 0 and the scan code, for keys without a character.
using Key = std::string;

namespace keys {
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEsc = 27;
// Scan codes of the keys without a character.
constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr std::uint8_t kInsert = 82, kDelete = 83;
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kF11 = 133, kF12 = 134;
inline Key extended(std::uint8_t scan) { return Key{'\0', static_cast<char>(scan)}; }
}  // namespace keys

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

  // Queues a tone; tones sound one after another while the program goes on.
  virtual void tone(float hz, float ticks) = 0;

  // False where the graphics screen cannot be shown at all.
  virtual bool canShowGraphics() const { return true; }

  // Microseconds on the device's clock, for seeding and timing.
  virtual std::int64_t nowMicros() = 0;

  // Whether the display is a monochrome monitor (so it is until one is chosen): a device with
  // colours of its own, a terminal, then shows the console's light grey on black in them.
  virtual void setMonochromeMonitor(bool /*monochrome*/) {}
};

}  // namespace qa
