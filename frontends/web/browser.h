// What the program asks of the browser that shows its page: the calls between the program and
// the page's scripts (page/*.js), as plain data. In the page they are JavaScript calls (see
// page_bridge.cpp); everything the program decides about them is C++ on this side of the seam,
// which the host build tests with a browser of its own.
#pragma once

#include <optional>
#include <string>

#include "console/device.h"
#include "frontends/web/canvas_pixels.h"
#include "frontends/web/spoken_words.h"

namespace qa::web {

// A key event as the browser gives it: its `code` (the key's place on the keyboard, "KeyQ",
// "Digit2"; empty for a key that the page's own keypad presses), its `key` (what it types, or
// its name: "q", "Enter", "F5") and the modifiers held.
struct BrowserKey {
  std::string code;
  std::string key;
  bool alt = false;
  bool ctrl = false;
  bool meta = false;
  bool altGraph = false;
  bool operator==(const BrowserKey&) const = default;
};

// What came of reading the browser's storage: the stored text, none, or the name of the
// exception the browser threw ("SecurityError", "QuotaExceededError").
struct StoredRead {
  std::optional<std::string> text;
  std::string failure;
};

class Browser {
 public:
  virtual ~Browser() = default;

  // Pixel rows of the frame for the canvas.
  virtual void show(const CanvasPixels& frame, RowSpan rows) = 0;
  // Where the cursor stands and how it looks, or that it is hidden; the page blinks it by
  // itself while the program waits, changing every `blinkMillis`.
  virtual void showCursor(const CursorView& cursor, const CursorPixels& picture,
                          int blinkMillis) = 0;
  // What the program said, for the page's live region; a table also goes beside the picture
  // (see PageWords).
  virtual void speak(const PageWords& words) = 0;

  // The oldest key event that the page has queued for the program.
  virtual std::optional<BrowserKey> takeKey() = 0;
  // Waits until a key event is queued or `timeoutMs` have passed (negative: no limit); true
  // when one is.
  virtual bool waitForKey(int timeoutMs) = 0;
  // Sleeps; key events meanwhile stay queued.
  virtual void sleepMillis(int ms) = 0;

  // Queues a square-wave tone behind the ones still sounding.
  virtual void tone(int hz, double seconds) = 0;

  // The path of the page's address ("/algebra/index.html").
  virtual std::string pagePath() = 0;
  // Local storage: a stored text, a write of one whole text (its characters U+0000 to U+00FF,
  // one for each byte), and whether storage may be used at all. The writes give the name of
  // the exception the browser threw, empty when there was none.
  virtual StoredRead readStored(const std::string& key) = 0;
  virtual std::string store(const std::string& key, const std::string& bytes) = 0;
  virtual std::string storageUsable() = 0;
  // The browser keeps nothing for this page: the page says so beside the monitor.
  virtual void sayStorageForgets() = 0;

  // The run is over: the page offers to start again and shows the failure report if there is
  // one. And a new run has begun.
  virtual void programEnded(int status, const std::string& report) = 0;
  virtual void programStarted() = 0;
};

}  // namespace qa::web
