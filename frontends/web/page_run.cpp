#include "frontends/web/page_run.h"

#include "console/console.h"
#include "console/random_source.h"
#include "flow/flow.h"
#include "frontends/web/browser_keys.h"

namespace qa::web {

void runOnPage(Browser& browser, WebDevice& device, FileLayer& files, int pauseSpeedup) {
  browser.programStarted();
  MersenneRandom random;
  Console console(device, files, random);
  console.setPauseSpeedup(pauseSpeedup);
  const ProgramResult result = runProgram(console);
  // The last picture of a run (the cleared text screen, or the failure report) stays.
  console.present();
  browser.programEnded(result.exitStatus, result.report);
  while (browser.takeKey()) {
  }
  while (browser.waitForKey(-1)) {
    const std::optional<BrowserKey> event = browser.takeKey();
    if (event && keyFromBrowser(*event).key == Key::character(keys::kEnter)) return;
  }
}

}  // namespace qa::web
