// The terminal program's sound: whether a tune can be heard where the learner sits, the
// speaker started at the first tone, and the terminal's bell where nothing can be heard.
#pragma once

#include <memory>
#include <optional>

#include "console/tune.h"
#include "frontends/speaker/speaker_process.h"
#include "frontends/terminal/terminal_screen.h"

namespace qa::term {

class TerminalSound {
 public:
  // Decides once whether the learner can hear this machine; starts no sound system yet.
  TerminalSound();

  // The tune on the speaker; where it cannot be heard, the terminal's bell once instead.
  void play(const Tune& tune, TerminalScreen& screen);

  // For a program that ends at once: what still sounds stops (see SpeakerProcess::cutOff).
  void cutOff();

  // Around Ctrl+Z: a tune stops with the program and goes on with it.
  void stopWithProgram();
  void continueWithProgram();

  // The program started as the speaker's player: its exit status. Nothing for a learner's run.
  static std::optional<int> servePlayer(int argc, char** argv);

 private:
  bool heard(const Tune& tune);

  // In a remote session the sound device is the far machine's, not the learner's.
  bool remote_;
  // Made at the first tune, so a run without sound never starts the sound system. The tunes
  // sound in a process of their own, this program started again: the sound libraries, which
  // cannot all be unloaded, never weigh on the program's own memory.
  std::unique_ptr<SpeakerProcess> speaker_;
};

}  // namespace qa::term
