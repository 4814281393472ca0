// The browser of the page that runs the program: the calls of Browser made as JavaScript calls
// to the page's scripts (page/*.js). Every wait here hands the browser its event loop back.
#pragma once

#include "frontends/web/browser.h"

namespace qa::web {

class PageBrowser : public Browser {
 public:
  // Tells the page which key events the program takes, so that it keeps them from the browser.
  PageBrowser();

  void show(const CanvasPixels& frame, RowSpan rows) override;
  void showCursor(const CursorView& cursor, const CursorPixels& picture, int blinkMillis) override;
  void speak(const PageWords& words) override;
  std::optional<BrowserKey> takeKey() override;
  bool waitForKey(int timeoutMs) override;
  void sleepMillis(int ms) override;
  void tone(int hz, double seconds) override;
  std::string pagePath() override;
  StoredRead readStored(const std::string& key) override;
  std::string store(const std::string& key, const std::string& bytes) override;
  std::string storageUsable() override;
  void sayStorageForgets() override;
  void programEnded(int status, const std::string& report) override;
  void programStarted() override;
};

// How many times quicker the program's pauses run for the page's end-to-end tests: the text in
// the window's ALGEBRA_TEST_PAUSE_SPEEDUP, which only a test's script sets before the page
// loads, read only with the page's test hook on (?test in the address); 1 for every learner.
int pauseSpeedupForTests();

}  // namespace qa::web
