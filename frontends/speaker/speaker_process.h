// The speaker in a process of its own, started at a tune and gone once the tune has sounded.
// The sound system's libraries are mapped in that process only (one of them can never be
// unloaded), so a program that has played a tune is back to its own size while it waits.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/tune.h"

namespace qa {

class SpeakerProcess {
 public:
  // `program` is started with `flag` and this process's number as its arguments, and gets the
  // tunes on descriptor 3 (see serveTunesIfAsked). Nothing is started yet.
  SpeakerProcess(std::string program, std::string flag);
  // What still sounds plays out, as a Speaker's closing has it, before this returns.
  ~SpeakerProcess();
  SpeakerProcess(const SpeakerProcess&) = delete;
  SpeakerProcess& operator=(const SpeakerProcess&) = delete;

  // As Speaker::play: the tune's tones after what is still queued, or false where the tune
  // cannot be heard. The player is started at a tune after a quiet spell; the call returns once
  // it has queued the tune. A thread that waits for the player's end starts here and takes the
  // calling thread's signal mask.
  bool play(const Tune& tune);

  // As Speaker::cutOff: what still sounds stops at once; plays after this are silent.
  void cutOff();

  // Around a stop of this process (Ctrl+Z): the tune stops with it and goes on when it does.
  void stopWithProgram() const;
  void continueWithProgram() const;

 private:
  bool start();
  // The player's answer to a message, or nothing where it had ended before it answered.
  std::optional<char> ask(const std::string& message) const;
  // After the player's end: its socket closed, its process waited for.
  void finish();

  std::string program_;
  std::string flag_;
  int socket_ = -1;
  // The player's process, for signals that can reach no other process once it has ended.
  int pidfd_ = -1;
  std::thread reaper_;
  // No sound device, or no player: the run stays silent without asking again at every tune.
  bool unavailable_ = false;
};

// The player's side. Where `argv` holds just `flag` and the number of the process that started
// this one, which is still its parent: plays the tunes that come on descriptor 3 until told to
// end, the other side goes away (then at once, and also when the parent dies), or the device has
// closed after the last tune; returns the exit status. Nothing where the arguments are others.
std::optional<int> serveTunesIfAsked(int argc, char** argv, std::string_view flag);

namespace speaker {

// What goes over the socket: a tune whole, or the end.
std::string tuneMessage(const Tune& tune);
std::string endMessage();

struct Message {
  enum class Kind { Tune, End, Broken };
  Kind kind = Kind::Broken;
  Tune tune;
};

// One message from `fd`, waiting for it; Broken where the other side has gone away or sent
// something that is no message.
Message readMessage(int fd);

}  // namespace speaker

}  // namespace qa
