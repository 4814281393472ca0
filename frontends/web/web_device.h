// The console's device in a web page: the canvas shows the screen, the page's key queue feeds
// the program, Web Audio is the speaker. Blocking waits sleep on the browser's event loop.
#pragma once

#include <cstdint>
#include <optional>

#include "console/device.h"
#include "console/presenter.h"
#include "console/screen_buffer.h"
#include "frontends/web/browser.h"
#include "frontends/web/canvas_pixels.h"

namespace qa::web {

class WebDevice : public Device {
 public:
  explicit WebDevice(Browser& browser);

  void present(const ScreenBuffer& screen, const CursorView& cursor) override;
  std::optional<Key> readKey(int timeoutMs) override;
  void sleepMicros(std::int64_t micros) override;
  void play(const Tune& tune) override;
  std::int64_t nowMicros() override;
  void say(const Spoken& spoken) override;

  // The screen as the learner saw it last.
  const ScreenBuffer& shown() const { return shown_; }

 private:
  // The first queued key event that is a key of the console's.
  std::optional<Key> takeKey();
  // Hands the browser a moment when the program has run this long without waiting: keys queued
  // faster than it takes them (a paste) would otherwise keep the page from painting and from
  // answering the learner.
  void yieldNowAndThen();

  Browser& browser_;
  Presenter presenter_;
  CanvasPixels canvas_;
  ScreenBuffer shown_;
  // When the program last left the browser to itself (a wait, a sleep or a yield).
  std::int64_t lastYieldMicros_ = 0;
};

}  // namespace qa::web
