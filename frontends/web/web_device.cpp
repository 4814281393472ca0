#include "frontends/web/web_device.h"

#include <chrono>

#include "console/console.h"
#include "frontends/web/page_bridge.h"

namespace qa::web {

namespace {

std::optional<Key> keyFromPage(int code) {
  if (code == page::kNoKey) return std::nullopt;
  if (code >= page::kExtendedKey) {
    return keys::extended(static_cast<std::uint8_t>(code - page::kExtendedKey));
  }
  return Key(1, static_cast<char>(code));
}

}  // namespace

void WebDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  if (!anyShown_ || &screen != lastSource_ || screen.version() != lastVersion_) {
    shown_ = screen;
    lastSource_ = &screen;
    lastVersion_ = screen.version();
    page::show(frame_, frame_.update(shown_));
    speakNewWords();
    anyShown_ = true;
  }
  const CursorPicture picture =
      cursor.visible ? drawCursor(shown_, frame_, cursor) : CursorPicture{};
  if (cursor.visible != cursor_.visible || cursor.row != cursor_.row || cursor.col != cursor_.col ||
      !(picture == cursorPicture_)) {
    cursor_ = cursor;
    cursorPicture_ = picture;
    page::showCursor(cursor, picture);
  }
}

void WebDevice::speakNewWords() {
  const std::string lines = spoken_.update(shown_);
  if (!lines.empty()) page::speak(lines);
}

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

std::int64_t WebDevice::nowMicros() {
  // The time of day, which seeds the random problems differently on every visit.
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace qa::web
