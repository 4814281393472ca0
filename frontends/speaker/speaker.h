// The PC speaker on the desktop's sound device: tones queue up and sound one after another
// while the program goes on.
#pragma once

#include <cstdint>

namespace qa {

class Speaker {
 public:
  // Opens SDL's audio alone; without a sound device the speaker stays silent.
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  bool available() const { return device_ != 0; }
  // A square-wave tone of `hz` for `ticks` clock ticks of 1/18.2 second, after those queued.
  void play(float hz, float ticks);

 private:
  std::uint32_t device_ = 0;
};

}  // namespace qa
