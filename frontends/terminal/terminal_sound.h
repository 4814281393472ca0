// The terminal program's sound: whether a tune can be heard where the learner sits, the
// speaker started at the first tone, and the terminal's bell where nothing can be heard.
#pragma once

#include <memory>

#include "console/tune.h"
#include "frontends/speaker/speaker.h"
#include "frontends/terminal/terminal_screen.h"

namespace qa::term {

class TerminalSound {
 public:
  // Decides once whether the learner can hear this machine; starts no sound system yet.
  TerminalSound();

  // The tune on the speaker; where it cannot be heard, the terminal's bell once instead.
  void play(const Tune& tune, TerminalScreen& screen);

  // For a program that ends at once: what still sounds stops (see Speaker::cutOff).
  void cutOff();

 private:
  bool heard(const Tune& tune);

  // In a remote session the sound device is the far machine's, not the learner's.
  bool remote_;
  // Made at the first tune, so a run without sound never starts the sound system.
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace qa::term
