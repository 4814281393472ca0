#include "frontends/terminal/terminal_sound.h"

#include <cstdlib>

#include "frontends/terminal/signal_watch.h"

namespace qa::term {

namespace {

// The argument the program gives itself when it starts again to play tunes; no learner types
// it, and the help does not show it.
constexpr const char* kPlayerFlag = "--play-tunes-for";
// This very program, even where its file has been replaced since it started.
constexpr const char* kThisProgram = "/proc/self/exe";

}  // namespace

TerminalSound::TerminalSound()
    : remote_(std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr) {}

std::optional<int> TerminalSound::servePlayer(int argc, char** argv) {
  return serveTunesIfAsked(argc, argv, kPlayerFlag);
}

void TerminalSound::play(const Tune& tune, TerminalScreen& screen) {
  if (!remote_ && heard(tune)) return;
  screen.ringBell();
}

bool TerminalSound::heard(const Tune& tune) {
  // The thread that waits for the player's end starts within a play and inherits the hold:
  // the signals that end the program reach the program's own thread, which holds them while
  // it writes a picture, and never a thread that knows nothing of the terminal.
  const EndingSignalsHeld held;
  if (!speaker_) speaker_ = std::make_unique<SpeakerProcess>(kThisProgram, kPlayerFlag);
  return speaker_->play(tune);
}

void TerminalSound::cutOff() {
  if (speaker_) speaker_->cutOff();
}

void TerminalSound::stopWithProgram() {
  if (speaker_) speaker_->stopWithProgram();
}

void TerminalSound::continueWithProgram() {
  if (speaker_) speaker_->continueWithProgram();
}

}  // namespace qa::term
