#include "frontends/web/web_device.h"

#include "console/clock.h"
#include "console/console.h"
#include "frontends/web/page_bridge.h"

namespace qa::web {

namespace {

std::optional<Key> keyFromPage(int code) {
  if (code == page::kNoKey) return std::nullopt;
  if (code >= page::kExtendedKey) {
    return Key::extended(static_cast<std::uint8_t>(code - page::kExtendedKey));
  }
  return Key::character(static_cast<unsigned char>(code));
}

}  // namespace

void WebDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  const Damage& damage = presenter_.present(screen, cursor);
  if (!damage.cells.empty() || !damage.area.empty()) {
    shown_ = screen;
    const RowSpan rows = rowsOf(damage.area);
    frame_.update(presenter_.picture(), rows);
    page::show(frame_, rows);
  }
  if (damage.cursorChanged) {
    const CursorMark& mark = presenter_.cursor();
    page::showCursor(CursorView{mark.visible, mark.row, mark.col}, drawCursor(mark));
  }
}

void WebDevice::say(const Spoken& spoken) { page::speak(pageWords(spoken)); }

std::optional<Key> WebDevice::readKey(int timeoutMs) {
  if (auto key = keyFromPage(page::takeKey())) return key;
  if (timeoutMs == 0) {
    // A screen that polls in a loop must still let the browser paint and take keys.
    page::sleepMillis(0);
    return keyFromPage(page::takeKey());
  }
  return keyFromPage(page::waitKey(timeoutMs));
}

void WebDevice::sleepMicros(std::int64_t micros) {
  if (micros > 0) page::sleepMillis(static_cast<int>((micros + 500) / 1000));
}

void WebDevice::tone(float hz, float ticks) {
  page::tone(hz, static_cast<double>(ticks) / kClockTicksPerSecond);
}

// The time of day, which seeds the random problems differently on every visit.
std::int64_t WebDevice::nowMicros() { return wallClockMicros(); }

}  // namespace qa::web
