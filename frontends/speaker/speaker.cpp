#include "frontends/speaker/speaker.h"

#include <SDL.h>
#include <dlfcn.h>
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

// SDL's audio functions, looked up when the first speaker opens: the terminal program then
// loads the sound libraries only when it has a tone to play, and starts small and fast.
struct SdlAudio {
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_QueueAudio) queueAudio = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};

template <typename F>
bool lookUp(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Nothing where the SDL library is not installed: the speaker stays silent.
const SdlAudio* sdlAudio() {
  static const SdlAudio* const loaded = []() -> const SdlAudio* {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static SdlAudio audio;
    const bool complete = lookUp(library, "SDL_InitSubSystem", audio.initSubSystem) &&
                          lookUp(library, "SDL_QuitSubSystem", audio.quitSubSystem) &&
                          lookUp(library, "SDL_OpenAudioDevice", audio.openAudioDevice) &&
                          lookUp(library, "SDL_PauseAudioDevice", audio.pauseAudioDevice) &&
                          lookUp(library, "SDL_QueueAudio", audio.queueAudio) &&
                          lookUp(library, "SDL_CloseAudioDevice", audio.closeAudioDevice);
    return complete ? &audio : nullptr;
  }();
  return loaded;
}

}  // namespace

Speaker::Speaker() {
  QuietStandardError quiet;
  const SdlAudio* sdl = sdlAudio();
  if (sdl == nullptr || sdl->initSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = speaker::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // No callback: tones are queued whole, and the device plays silence once the queue is empty.
  // No allowed changes: SDL converts if the hardware differs, so the samples keep their format.
  device_ = sdl->openAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    sdl->quitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sdl->pauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  sdlAudio()->closeAudioDevice(device_);
  sdlAudio()->quitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::play(float hz, float ticks) {
  if (device_ == 0) return;
  const std::vector<std::int16_t> samples = speaker::squareWave(hz, ticks);
  if (samples.empty()) return;
  sdlAudio()->queueAudio(device_, samples.data(),
                         static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

}  // namespace qa
