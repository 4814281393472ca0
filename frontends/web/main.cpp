// Quarvelin Algebra in a web page: runs the program on the page's canvas, keyboard, speaker and
// local storage, and offers to start again when a run ends.
#include <emscripten.h>

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/picture.h"
#include "console/random_source.h"
#include "flow/flow.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/storage_files.h"
#include "frontends/web/web_device.h"

namespace {

qa::web::WebDevice* shownDevice = nullptr;

}  // namespace

// Called by the page: the CP437 code of a typed character, or -1 when the PC has none.
extern "C" EMSCRIPTEN_KEEPALIVE int algebra_cp437_from_unicode(int codePoint) {
  return qa::unicodeToCp437(static_cast<char32_t>(codePoint));
}

// Read-only views of the screen last shown, for the page's test hook.
extern "C" EMSCRIPTEN_KEEPALIVE const char* algebra_screen_text() {
  static std::string text;
  text = shownDevice ? qa::screenText(shownDevice->shown()) : std::string();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int algebra_screen_mode() {
  if (!shownDevice) return -1;
  return shownDevice->shown().mode() == qa::ScreenMode::Graphics ? 1 : 0;
}

int main() {
  qa::web::WebDevice device;
  qa::web::StorageFiles files;
  shownDevice = &device;
  for (;;) {
    qa::MersenneRandom random;
    qa::Console console(device, files, random);
    const qa::ProgramResult result = qa::runProgram(console);
    // The last picture of a run (the cleared text screen, or the failure report) stays.
    console.present();
    qa::web::page::programEnded(result.exitStatus, result.report);
    qa::web::page::waitForRestart();
  }
}
