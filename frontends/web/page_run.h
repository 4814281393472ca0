// A run of the program on the page, and the page's offer to start again when it ends.
#pragma once

#include "console/file_layer.h"
#include "frontends/web/browser.h"
#include "frontends/web/web_device.h"

namespace qa::web {

// Runs the program once, leaves its last picture on the monitor and returns when the learner
// asks for another run: Enter, or the page's "Start again" button, which presses it. Keys typed
// before the run ended are not taken as that answer. The run's pauses last 1/`pauseSpeedup` of
// their time (the tests' seam, see frontends/test_pauses.h).
void runOnPage(Browser& browser, WebDevice& device, FileLayer& files, int pauseSpeedup = 1);

}  // namespace qa::web
