#include "frontends/speaker/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "frontends/speaker/square_wave.h"

namespace qa {

namespace {

// The sound libraries under SDL complain on standard error when there is no sound card; in the
// terminal program that would land on the learner's screen. Silence, the speaker's answer to a
// missing device, needs no words, so standard error is parked while the device is looked for.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

Speaker::Speaker() {
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = speaker::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // No callback: tones are queued whole, and the device plays silence once the queue is empty.
  // No allowed changes: SDL converts if the hardware differs, so the samples keep their format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::play(float hz, float ticks) {
  if (device_ == 0) return;
  const std::vector<std::int16_t> samples = speaker::squareWave(hz, ticks);
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

}  // namespace qa
