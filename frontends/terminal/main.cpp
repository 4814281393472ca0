// algebra: Quarvelin Algebra in a terminal.
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/file_layer.h"
#include "console/random_source.h"
#include "flow/flow.h"
#include "frontends/command_line.h"
#include "frontends/speaker/speaker.h"
#include "frontends/speech/speech.h"
#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/terminal_device.h"
#include "frontends/terminal/terminal_screen.h"

namespace {

// An exception that escapes everything still leaves the shell a usable terminal.
[[noreturn]] void onTerminate() {
  qa::term::SignalWatch::restoreAfterCrash();
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  bool noGraphics = false;
  bool speak = false;
  if (const auto status = qa::answerCommandLine(
          argc, argv, "algebra", "An algebra drill for beginners, in this terminal.",
          {{"--no-graphics",
            "show the graphics screen in characters, even where the terminal draws pictures",
            &noGraphics},
           {"--speak",
            "say each screen aloud through speech-dispatcher (also ALGEBRA_SPEAK=1);\n"
            "                  F2 says the screen again",
            &speak}})) {
    return *status;
  }
  // The same for every run, where the terminal's pictures are unwelcome.
  if (const char* text = std::getenv("ALGEBRA_NO_GRAPHICS"); text != nullptr && *text != '\0') {
    noGraphics = true;
  }
  // For a desktop entry or a shell profile: the program speaks in every run. Off unless asked,
  // since the terminal's own screen reader may already read it.
  if (const char* text = std::getenv("ALGEBRA_SPEAK");
      text != nullptr && *text != '\0' && std::strcmp(text, "0") != 0) {
    speak = true;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("algebra: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  std::setlocale(LC_ALL, "");
  std::set_terminate(onTerminate);

  qa::ProgramResult result;
  int quitSignal = 0;
  // Outlives the terminal's hand-back, so the farewell is still handed to the speech service.
  std::optional<qa::speech::Speech> speech;
  if (speak) speech.emplace("algebra");
  try {
    // Set up in this order and undone in the reverse one: the signal watch outlives the
    // terminal so that a signal during the hand-back still finds its handler.
    qa::term::SignalWatch signals;
    // Opened at the first tune, so a run without sound never starts the sound system.
    std::unique_ptr<qa::Speaker> speaker;
    qa::term::TerminalScreen screen(!noGraphics);
    qa::term::TerminalDevice device(screen, signals);
    if (speech) {
      device.setSpeech(&*speech);
      speech->setOn(true);
    }
    // In a remote session the sound device is the far machine's, not the learner's.
    const bool remote =
        std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
    device.setTuneSink([&speaker, remote](const qa::Tune& tune) {
      if (remote) return false;
      // The sound system's threads start here and inherit the hold: the signals that end the
      // program reach this thread, which holds them while it writes a picture.
      const qa::term::EndingSignalsHeld held;
      if (!speaker) speaker = std::make_unique<qa::Speaker>();
      return speaker->play(tune);
    });
    qa::DiskFiles files;
    qa::MersenneRandom random;
    qa::Console console(device, files, random);
    try {
      result = qa::runProgram(console);
    } catch (const qa::ProgramQuit& quit) {
      // Ends at once, also in the middle of a tune.
      if (speaker) speaker->cutOff();
      result = {quit.status, {}};
      quitSignal = device.quitSignal();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "algebra: %s\n", error.what());
    return 1;
  }

  if (!result.report.empty()) std::fprintf(stderr, "%s\n", result.report.c_str());
  // Said once, where the learner reads it with the terminal back in order.
  if (speech) {
    if (const std::string why = speech->finish(); !why.empty()) {
      std::fprintf(stderr, "algebra: not spoken: %s\n", why.c_str());
    }
  }
  if (quitSignal != 0) {
    // Ended by a signal: the shell learns so, once the terminal is back in order.
    signal(quitSignal, SIG_DFL);
    raise(quitSignal);
  }
  return result.exitStatus;
}
