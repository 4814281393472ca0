// algebra: Quarvelin Algebra in a terminal.
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/file_layer.h"
#include "console/random_source.h"
#include "flow/flow.h"
#include "frontends/command_line.h"
#include "frontends/speech/speech.h"
#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/terminal_device.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_sound.h"
#include "frontends/test_pauses.h"

namespace {

// An exception that escapes everything still leaves the shell a usable terminal.
[[noreturn]] void onTerminate() {
  qa::term::SignalWatch::restoreAfterCrash();
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  // Started again by itself to play a tune, with no terminal.
  if (const auto status = qa::term::TerminalSound::servePlayer(argc, argv)) return *status;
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
  // The character set alone, which says whether the terminal takes UTF-8: numbers are typed
  // and shown with a decimal point whatever the locale's decimal sign, and the rest of the
  // locale would only cost the start its files.
  std::setlocale(LC_CTYPE, "");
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
    // Declared before the screen, so the terminal is handed back before the speaker closes,
    // which can wait for the sound server to play out what it holds.
    qa::term::TerminalSound sound;
    qa::term::TerminalScreen screen(!noGraphics);
    qa::term::TerminalDevice device(screen, signals, sound);
    if (speech) {
      device.setSpeech(&*speech);
      speech->setOn(true);
    }
    qa::DiskFiles files;
    qa::MersenneRandom random;
    qa::Console console(device, files, random);
    console.setPauseSpeedup(qa::pauseSpeedupForTests());
    try {
      result = qa::runProgram(console);
    } catch (const qa::ProgramQuit& quit) {
      // Ends at once, also in the middle of a tune.
      sound.cutOff();
      result = {quit.status, {}, {}};
      quitSignal = device.quitSignal();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "algebra: %s\n", error.what());
    return 1;
  }

  // The trap's line stays on the screen, as the console keeps it, before the report.
  if (!result.trapLine.empty()) {
    std::printf("%s\n", result.trapLine.c_str());
    std::fflush(stdout);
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
