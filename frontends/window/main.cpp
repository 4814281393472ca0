// Quarvelin Algebra in a desktop window.
#include <signal.h>

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "console/file_layer.h"
#include "console/random_source.h"
#include "flow/flow.h"
#include "frontends/command_line.h"
#include "frontends/speech/screen_reader.h"
#include "frontends/speech/speech.h"
#include "frontends/test_pauses.h"
#include "frontends/window/window_device.h"

namespace {

int runInWindow(bool speak) {
  // Speaks when asked, or while the desktop's screen reader is on: its reader sees nothing in
  // the window.
  qa::speech::Speech speech("algebra-window");
  std::optional<qa::speech::ScreenReaderWatch> screenReader;
  // SDL sets its variables in the environment as the window opens; the threads of the speech
  // and of the screen reader's watch read the environment, so they start only once it has.
  qa::window::WindowDevice device;
  device.setSpeech(&speech);
  if (speak) {
    speech.setOn(true);
  } else {
    screenReader.emplace([&speech](bool on) { speech.setOn(on); });
  }
  qa::DiskFiles files;
  qa::MersenneRandom random;
  qa::Console console(device, files, random);
  console.setPauseSpeedup(qa::pauseSpeedupForTests());
  qa::ProgramResult result;
  try {
    result = qa::runProgram(console);
  } catch (const qa::ProgramQuit& quit) {
    return quit.status;
  }
  if (result.exitStatus != 0) {
    std::fprintf(stderr, "%s\n", result.report.c_str());
    // The learner reads the report in the window before it goes.
    try {
      console.present();
      device.waitForDismissal();
    } catch (const qa::ProgramQuit&) {
    }
  }
  return result.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  bool speak = false;
  // The desktop menu's entry starts the program in the user's config folder.
  if (const auto status = qa::answerCommandLine(
          argc, argv, "algebra-window", "An algebra drill for beginners, in a desktop window.",
          {{"--speak",
            "say each screen aloud through speech-dispatcher, also without a screen\n"
            "                  reader (with one on, it always does); F2 says the screen again",
            &speak}},
          "Started from the desktop menu, the program runs in\n"
          "${XDG_CONFIG_HOME:-~/.config}/quarvelin-algebra/ and keeps the file there.\n")) {
    return *status;
  }
  // A file size limit makes saving the settings fail with its code, not end the program.
  signal(SIGXFSZ, SIG_IGN);
  try {
    return runInWindow(speak);
  } catch (const qa::window::WindowUnavailable& e) {
    std::fprintf(stderr,
                 "algebra-window: %s.\nStart it from a desktop session, or use the terminal "
                 "program algebra.\n",
                 e.what());
    return 1;
  }
}
