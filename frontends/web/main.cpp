// Quarvelin Algebra in a web page: runs the program on the page's canvas, keyboard, speaker and
// local storage, and offers to start again when a run ends.
#include <emscripten.h>

#include <string>

#include "console/screen_text.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/page_run.h"
#include "frontends/web/storage_files.h"
#include "frontends/web/web_device.h"

namespace {

qa::web::WebDevice* shownDevice = nullptr;

}  // namespace

// Read-only views of the screen last shown, for the page's test hook.
extern "C" EMSCRIPTEN_KEEPALIVE const char* algebra_screen_text() {
  static std::string text;
  text = shownDevice ? qa::screenText(shownDevice->shown()) : std::string();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* algebra_screen_mode() {
  if (!shownDevice) return "";
  return shownDevice->shown().mode() == qa::ScreenMode::Graphics ? "graphics" : "text";
}

int main() {
  qa::web::PageBrowser browser;
  qa::web::WebDevice device(browser);
  qa::web::StorageFiles files(browser);
  shownDevice = &device;
  const int pauseSpeedup = qa::web::pauseSpeedupForTests();
  for (;;) qa::web::runOnPage(browser, device, files, pauseSpeedup);
}
