// The PC speaker on the desktop's sound device: tones queue up and sound one after another
// while the program goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "console/tune.h"

namespace qa {

namespace speaker {
struct SdlAudio;
}  // namespace speaker

class Speaker {
 public:
  // Opens nothing: SDL's audio is opened at the first tune, so a start, and a run without
  // sound, never wait for the sound system. `whenClosed`, where given, is called on the
  // speaker's own thread each time the device has closed after the last tone.
  explicit Speaker(std::function<void()> whenClosed = {});
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The tune's tones as square waves, after what is still queued; returns at once.
  // Without a sound device the speaker stays silent and says so: false. The threads of the
  // sound system start in the calling thread's first call after a quiet spell and take its
  // signal mask.
  bool play(const Tune& tune);

  // For a program that ends at once (the terminal hung up, Ctrl+C): what still sounds stops,
  // and the device is left for the end of the process to close. Closing it here would wait
  // until the sound server has played out what it holds, up to two seconds. Plays after this
  // are silent.
  void cutOff();

  // Whether the device is open: from the opening at a tune to the close after the last one.
  bool sounding();

 private:
  using Clock = std::chrono::steady_clock;

  void open();
  // Gives back what the opening took: SDL's audio, and where nothing else of the program uses
  // SDL, the library with the sound libraries it loaded.
  void stopAudio();
  void closeWhenQuiet();
  void stopCloser();

  std::function<void()> whenClosed_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::thread closer_;
  bool stopping_ = false;
  bool cutOff_ = false;
  // No sound device was found: the run stays silent without asking again at every tone.
  bool unavailable_ = false;
  // SDL's audio functions, while its audio is started: from the opening of the device to the
  // end of the quiet after its last tone.
  std::unique_ptr<speaker::SdlAudio> audio_;
  std::uint32_t device_ = 0;
  // When the last queued tone has sounded.
  Clock::time_point quietAt_{};
};

}  // namespace qa
