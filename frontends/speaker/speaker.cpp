#include "frontends/speaker/speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

#include "frontends/loaded_library.h"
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

namespace speaker {

// SDL's audio functions, from the library opened when a tune is to sound: the terminal program
// loads the sound libraries only while it has tones to play, and starts small and fast.
struct SdlAudio {
  void* library = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_WasInit) wasInit = nullptr;
  decltype(&SDL_Quit) quit = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_QueueAudio) queueAudio = nullptr;
  decltype(&SDL_GetQueuedAudioSize) queuedAudioSize = nullptr;
  decltype(&SDL_ClearQueuedAudio) clearQueuedAudio = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};

}  // namespace speaker

namespace {

using speaker::SdlAudio;

// The library is unloaded once the tones have sounded, which gives its memory back. Under
// AddressSanitizer it stays loaded: what the sound libraries still hold when the process ends
// would be reported as lost, allocated by code that is no longer there to name.
void unload(void* library) {
#if defined(__SANITIZE_ADDRESS__)
  (void)library;
#else
  dlclose(library);
#endif
}

// Nothing where the SDL library is not installed: the speaker stays silent.
std::unique_ptr<SdlAudio> loadSdlAudio() {
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto audio = std::make_unique<SdlAudio>();
  audio->library = library;
  const bool complete = lookUp(library, "SDL_InitSubSystem", audio->initSubSystem) &&
                        lookUp(library, "SDL_QuitSubSystem", audio->quitSubSystem) &&
                        lookUp(library, "SDL_WasInit", audio->wasInit) &&
                        lookUp(library, "SDL_Quit", audio->quit) &&
                        lookUp(library, "SDL_OpenAudioDevice", audio->openAudioDevice) &&
                        lookUp(library, "SDL_PauseAudioDevice", audio->pauseAudioDevice) &&
                        lookUp(library, "SDL_QueueAudio", audio->queueAudio) &&
                        lookUp(library, "SDL_GetQueuedAudioSize", audio->queuedAudioSize) &&
                        lookUp(library, "SDL_ClearQueuedAudio", audio->clearQueuedAudio) &&
                        lookUp(library, "SDL_CloseAudioDevice", audio->closeAudioDevice);
  if (!complete) {
    unload(library);
    return nullptr;
  }
  return audio;
}

// An open audio stream costs CPU time here and in the sound server even while it plays
// silence (and SDL's disk driver writes that silence out); the stream is closed once the
// queue has run dry and the device has had this long to sound its last samples.
constexpr auto kCloseAfterQuiet = std::chrono::milliseconds(500);

}  // namespace

Speaker::Speaker(std::function<void()> whenClosed) : whenClosed_(std::move(whenClosed)) {}

Speaker::~Speaker() {
  stopCloser();
  if (cutOff_) return;
  if (device_ != 0) audio_->closeAudioDevice(device_);
  stopAudio();
}

void Speaker::stopAudio() {
  if (!audio_) return;
  audio_->quitSubSystem(SDL_INIT_AUDIO);
  // The window program's video keeps SDL; the terminal program has nothing else of it.
  if (audio_->wasInit(0) == 0) audio_->quit();
  unload(audio_->library);
  audio_.reset();
  // What the sound libraries freed goes back to the system rather than waiting in the heap.
  malloc_trim(0);
}

void Speaker::stopCloser() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  if (closer_.joinable()) closer_.join();
}

void Speaker::cutOff() {
  stopCloser();
  const std::lock_guard<std::mutex> lock(mutex_);
  if (device_ != 0) {
    audio_->pauseAudioDevice(device_, 1);
    audio_->clearQueuedAudio(device_);
  }
  device_ = 0;
  unavailable_ = true;
  cutOff_ = true;
}

bool Speaker::sounding() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return device_ != 0;
}

bool Speaker::play(const Tune& tune) {
  const std::vector<std::int16_t> samples = speaker::tuneSamples(tune);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (samples.empty()) return !unavailable_;
    if (device_ == 0) open();
    if (device_ == 0) return false;
    if (audio_->queueAudio(device_, samples.data(),
                           static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) != 0) {
      return false;  // not heard: the terminal rings its bell instead
    }
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(samples.size()) / speaker::kSampleRate));
    const Clock::time_point now = Clock::now();
    quietAt_ = (quietAt_ > now ? quietAt_ : now) + length;
    if (!closer_.joinable()) closer_ = std::thread([this] { closeWhenQuiet(); });
  }
  queued_.notify_all();
  return true;
}

void Speaker::open() {
  if (unavailable_) return;
  QuietStandardError quiet;
  audio_ = loadSdlAudio();
  if (!audio_) {
    unavailable_ = true;
    return;
  }
  if (audio_->initSubSystem(SDL_INIT_AUDIO) != 0) {
    unload(audio_->library);
    audio_.reset();
    unavailable_ = true;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = speaker::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // No callback: tones are queued whole, and the device plays silence once the queue is empty.
  // No allowed changes: SDL converts if the hardware differs, so the samples keep their format.
  device_ = audio_->openAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    // SDL's audio left started would go on looking for sound cards to the end of the run.
    stopAudio();
    unavailable_ = true;
    return;
  }
  audio_->pauseAudioDevice(device_, 0);
}

void Speaker::closeWhenQuiet() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (device_ == 0) {
      queued_.wait(lock);
      continue;
    }
    const Clock::time_point closeAt = quietAt_ + kCloseAfterQuiet;
    if (Clock::now() < closeAt) {
      queued_.wait_until(lock, closeAt);
      continue;
    }
    // The device may run a little behind the clock: what it still holds is waited for.
    const Uint32 left = audio_->queuedAudioSize(device_);
    if (left > 0) {
      const std::size_t samples = left / sizeof(std::int16_t);
      quietAt_ =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                             static_cast<double>(samples) / speaker::kSampleRate));
      continue;
    }
    audio_->closeAudioDevice(device_);
    device_ = 0;
    // Started, SDL's audio watches for sound cards coming and going, waking ten times a second
    // where no sound server does it; the next tune starts it afresh.
    stopAudio();
    if (whenClosed_) whenClosed_();
  }
}

}  // namespace qa
