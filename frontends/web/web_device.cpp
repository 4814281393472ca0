#include "frontends/web/web_device.h"

#include <algorithm>

#include "console/clock.h"
#include "console/console.h"
#include "frontends/web/browser_keys.h"

namespace qa::web {

WebDevice::WebDevice(Browser& browser) : browser_(browser) {}

void WebDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  const Damage& damage = presenter_.present(screen, cursor);
  if (!damage.cells.empty() || !damage.area.empty()) {
    shown_ = screen;
    const RowSpan rows = rowsOf(damage.area);
    canvas_.update(presenter_.screenPixels(), rows);
    browser_.show(canvas_, rows);
  }
  if (damage.cursorChanged) {
    const CursorMark& mark = presenter_.cursor();
    browser_.showCursor(CursorView{mark.visible, mark.row, mark.col}, drawCursor(mark),
                        static_cast<int>(kCursorBlinkMicros / 1000));
  }
}

void WebDevice::say(const Spoken& spoken) { browser_.speak(pageWords(spoken)); }

std::optional<Key> WebDevice::takeKey() {
  while (const std::optional<BrowserKey> event = browser_.takeKey()) {
    if (const std::optional<Key> key = keyFromBrowser(*event).key) return key;
  }
  return std::nullopt;
}

namespace {

// Long enough for a run of keys, short enough that the page answers within a frame or two.
constexpr std::int64_t kRunMicros = 10000;

}  // namespace

void WebDevice::yieldNowAndThen() {
  const std::int64_t now = steadyMicros();
  if (now - lastYieldMicros_ < kRunMicros) return;
  browser_.sleepMillis(0);
  lastYieldMicros_ = steadyMicros();
}

std::optional<Key> WebDevice::readKey(int timeoutMs) {
  yieldNowAndThen();
  if (auto key = takeKey()) return key;
  if (timeoutMs == 0) {
    // A screen that polls in a loop must still let the browser paint and take keys.
    browser_.sleepMillis(0);
    lastYieldMicros_ = steadyMicros();
    return takeKey();
  }
  // A typed character that the PC has no code for is no key: the wait goes on.
  const std::int64_t end = steadyMicros() + std::int64_t{timeoutMs} * 1000;
  for (int left = timeoutMs; browser_.waitForKey(left);) {
    lastYieldMicros_ = steadyMicros();
    if (auto key = takeKey()) return key;
    if (timeoutMs > 0) {
      left = static_cast<int>(std::max<std::int64_t>(0, (end - steadyMicros() + 999) / 1000));
      if (left == 0) break;
    }
  }
  return std::nullopt;
}

void WebDevice::sleepMicros(std::int64_t micros) {
  if (micros <= 0) return;
  browser_.sleepMillis(static_cast<int>((micros + 500) / 1000));
  lastYieldMicros_ = steadyMicros();
}

void WebDevice::play(const Tune& tune) {
  for (const Tone& t : tune) browser_.tone(t.hz, static_cast<double>(t.micros) / 1e6);
}

// The time of day, which seeds the random problems differently on every visit.
std::int64_t WebDevice::nowMicros() { return wallClockMicros(); }

}  // namespace qa::web
