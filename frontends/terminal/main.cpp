// algebra: Quarvelin Algebra in a terminal.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "console/console.h"
#include "console/file_layer.h"
#include "console/random_source.h"
#include "core/flow.h"
#include "frontends/speaker/speaker.h"
#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/terminal_device.h"
#include "frontends/terminal/terminal_screen.h"

namespace {

// An exception that escapes everything still leaves the shell a usable terminal.
[[noreturn]] void onTerminate() {
  qa::term::SignalWatch::restoreAfterCrash();
  std::abort();
}

// The sound system may complain on standard error while it looks for a device, and standard
// error is the learner's screen: it is muted while the speaker opens.
std::unique_ptr<qa::Speaker> openSpeakerQuietly() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
  auto speaker = std::make_unique<qa::Speaker>();
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return speaker;
}

}  // namespace

int main() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("algebra: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  std::setlocale(LC_ALL, "");
  std::set_terminate(onTerminate);

  qa::ProgramResult result;
  int quitSignal = 0;
  try {
    // Set up in this order and undone in the reverse one: the signal watch outlives the
    // terminal so that a signal during the hand-back still finds its handler.
    qa::term::SignalWatch signals;
    // Opened at the first tone, so a run without sound never starts the sound system.
    std::unique_ptr<qa::Speaker> speaker;
    qa::term::TerminalScreen screen;
    qa::term::TerminalDevice device(screen, signals);
    device.setToneSink([&speaker](float hz, float ticks) {
      if (!speaker) speaker = openSpeakerQuietly();
      speaker->play(hz, ticks);
    });
    qa::DiskFiles files;
    qa::MersenneRandom random;
    qa::Console console(device, files, random);
    try {
      result = qa::runProgram(console);
    } catch (const qa::ProgramQuit& quit) {
      result = {quit.status, {}};
      quitSignal = device.quitSignal();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "algebra: %s\n", error.what());
    return 1;
  }

  if (!result.report.empty()) std::fprintf(stderr, "%s\n", result.report.c_str());
  if (quitSignal != 0) {
    // Ended by a signal: the shell learns so, once the terminal is back in order.
    signal(quitSignal, SIG_DFL);
    raise(quitSignal);
  }
  return result.exitStatus;
}
