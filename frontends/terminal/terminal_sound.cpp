#include "frontends/terminal/terminal_sound.h"

#include <cstdlib>

#include "frontends/terminal/signal_watch.h"

namespace qa::term {

TerminalSound::TerminalSound()
    : remote_(std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr) {}

void TerminalSound::play(const Tune& tune, TerminalScreen& screen) {
  if (!remote_ && heard(tune)) return;
  screen.ringBell();
}

bool TerminalSound::heard(const Tune& tune) {
  // The speaker's threads and the sound system's start within a play and inherit the hold:
  // the signals that end the program reach the program's own thread, which holds them while
  // it writes a picture, and never a thread that knows nothing of the terminal.
  const EndingSignalsHeld held;
  if (!speaker_) speaker_ = std::make_unique<Speaker>();
  return speaker_->play(tune);
}

void TerminalSound::cutOff() {
  if (speaker_) speaker_->cutOff();
}

}  // namespace qa::term
