// The program's own voice, for a learner who cannot see the screen: what each screen says goes to
// speech-dispatcher, the speech service of the desktop's screen readers, one message for each
// thing said, in order. The client library is loaded when speech is first wanted, so a program
// that never speaks, or a machine without speech-dispatcher, needs none of it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/spoken.h"

namespace qa::speech {

// What one message to the speech service is for, which decides what it may cut short and what
// may cut it short.
enum class Utterance {
  Screen,   // a new screen's words: they stop what is still being said of the screen before
  Follows,  // words of the screen being said (its question), after what is said of it already
  Message,  // the program's answer to an answer: never cut short by the screen after it
  Key,      // a key echoed as it is typed: it stops the screen's words, as a screen reader does
  Silence,  // stop everything said
};

struct Announcement {
  Utterance kind;
  std::string text;
};

// What the announcements of one thing said are, in the words everyone hears (UTF-8).
Announcement announcementOf(const Spoken& spoken);
Announcement announcementOf(const SpokenKey& key);

class Speech {
 public:
  // `program` names the client to the speech service. Connects to nothing until speech is on.
  explicit Speech(std::string program);
  // Waits a moment for what is being sent; a speech service that has stopped answering is left
  // behind with the thread that waits for it.
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Speaks from now on, or falls silent at once. Turned on in the middle of a screen, it says
  // that screen from its start. May be called from any thread.
  void setOn(bool on);

  // What the screen says, kept to be said again, and said when speech is on.
  void say(const Spoken& spoken);
  void echo(const SpokenKey& key);
  // The screen was cleared: the next words said begin a new screen, whatever they are.
  void screenCleared();
  // The current screen again, from its start: all said since the last screen began.
  void sayAgain();

  // Hands the last words over (waiting a moment at most) and ends the speech; returns why
  // nothing was heard though speech was on (no speech service, no voice, the service gone or
  // not answering), for the program to tell once; empty when it spoke, or was never on.
  std::string finish();

  struct Shared;

 private:
  void send(std::vector<Announcement> announcements);

  std::shared_ptr<Shared> shared_;
  // The thread that talks to the service, started when the first words are sent; both guarded
  // by the shared state's lock.
  std::thread worker_;
  bool started_ = false;
  bool finished_ = false;
  // Everything said since the current screen began, for sayAgain.
  std::vector<Announcement> screen_;
  bool on_ = false;
  bool cleared_ = false;
  std::mutex mutex_;
};

}  // namespace qa::speech
