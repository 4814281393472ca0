#include "frontends/speech/speech.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>
#include <variant>

#include "console/screen_text.h"
#include "console/spoken_words.h"
#include "frontends/loaded_library.h"
#include "frontends/thread_signals.h"

namespace qa::speech {

namespace {

using Clock = std::chrono::steady_clock;

struct KindOf {
  Utterance operator()(const SpokenText&) const { return Utterance::Screen; }
  Utterance operator()(const SpokenProblem&) const { return Utterance::Screen; }
  Utterance operator()(const SpokenMenu&) const { return Utterance::Screen; }
  Utterance operator()(const SpokenTable&) const { return Utterance::Screen; }
  Utterance operator()(const SpokenQuestion&) const { return Utterance::Follows; }
  Utterance operator()(const SpokenMessage&) const { return Utterance::Message; }
  Utterance operator()(const SpokenRightAnswer&) const { return Utterance::Message; }
};

// libspeechd's functions, looked up when speech is first wanted.
struct Library {
  decltype(&spd_open2) open = nullptr;
  decltype(&spd_close) close = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_char) character = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_set_notification_on) notifyOn = nullptr;
  decltype(&spd_list_modules) listModules = nullptr;
  decltype(&free_spd_modules) freeModules = nullptr;
  decltype(&spd_get_default_address) defaultAddress = nullptr;
  decltype(&SPDConnectionAddress__free) freeAddress = nullptr;
};

// Nothing where libspeechd is not installed.
const Library* library() {
  static const Library* const loaded = []() -> const Library* {
    void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Library spd;
    const bool complete =
        lookUp(handle, "spd_open2", spd.open) && lookUp(handle, "spd_close", spd.close) &&
        lookUp(handle, "spd_say", spd.say) && lookUp(handle, "spd_char", spd.character) &&
        lookUp(handle, "spd_cancel", spd.cancel) &&
        lookUp(handle, "spd_set_notification_on", spd.notifyOn) &&
        lookUp(handle, "spd_list_modules", spd.listModules) &&
        lookUp(handle, "free_spd_modules", spd.freeModules) &&
        lookUp(handle, "spd_get_default_address", spd.defaultAddress) &&
        lookUp(handle, "SPDConnectionAddress__free", spd.freeAddress);
    return complete ? &spd : nullptr;
  }();
  return loaded;
}

// After a failed connection, the next try waits for a screen at least this much later, so a
// learner typing fast does not wait on a service that is not there.
constexpr auto kRetryAfter = std::chrono::seconds(5);
// A message is kept from being cut until the service says it has been spoken; should that word
// never come, this long (and a little more for each character) at most.
constexpr auto kMessageAtMost = std::chrono::seconds(3);
constexpr auto kMessageCharacter = std::chrono::milliseconds(150);
// How long the end of the program waits for the last words to be handed over.
constexpr auto kHandOverAtMost = std::chrono::seconds(1);
// Ids of messages that ended before the thread that sent them had noted them.
constexpr std::size_t kEndedKept = 32;

// libspeechd's reason, to its first sentence: what follows tells of its own try to start the
// service.
std::string firstSentence(std::string text) {
  static constexpr std::string_view kError = "Error: ";
  if (text.starts_with(kError)) text.erase(0, kError.size());
  const std::size_t end = std::min(text.find(". "), text.find('\n'));
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

Announcement announcementOf(const Spoken& spoken) {
  std::string text;
  for (const std::string& line : heardLines(spoken)) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return {std::visit(KindOf{}, spoken), std::move(text)};
}

Announcement announcementOf(const SpokenKey& key) {
  return {Utterance::Key, utf8FromCp437(std::string(1, key.character))};
}

// What the program's thread, the thread that talks to the service, and libspeechd's own thread
// (which reports the end of each message) share. The talking thread holds it: should the service
// stop answering, that thread is left waiting for it, and this stays with it.
struct Speech::Shared {
  explicit Shared(std::string name) : program(std::move(name)) {}

  const std::string program;
  std::mutex mutex;
  std::condition_variable changed;
  // Handed over by the program, not yet taken by the talking thread.
  std::deque<Announcement> queue;
  bool stopping = false;
  bool finished = false;
  std::string silentBecause;
  // Messages sent and not yet spoken to their end, and until when they are kept from being cut.
  std::vector<std::size_t> unfinished;
  Clock::time_point keptUntil{};
  std::deque<std::size_t> endedEarly;

  void run();

 private:
  // The rest is the talking thread's own.
  bool connect();
  void disconnect(std::string why);
  void closeConnection();
  void takeQueued();
  bool sendNow(const Announcement& announcement, bool cut);
  bool keepingMessage(Clock::time_point now) const {
    return !unfinished.empty() && now < keptUntil;
  }
  static void onEnd(std::size_t id, std::size_t client, SPDNotificationType type);

  SPDConnection* connection_ = nullptr;
  Clock::time_point nextTry_{};
  // Taken from the queue, waiting for a message to be spoken, or for the service.
  std::deque<Announcement> pending_;
};

namespace {

// The one connection's thread state, for libspeechd's end-of-message reports, which carry no
// pointer of ours.
std::mutex gReporting;
Speech::Shared* gReported = nullptr;

}  // namespace

void Speech::Shared::onEnd(std::size_t id, std::size_t /*client*/, SPDNotificationType /*type*/) {
  const std::lock_guard<std::mutex> reporting(gReporting);
  Shared* shared = gReported;
  if (shared == nullptr) return;
  {
    const std::lock_guard<std::mutex> lock(shared->mutex);
    auto& ids = shared->unfinished;
    if (const auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
      ids.erase(it);
    } else {
      shared->endedEarly.push_back(id);
      if (shared->endedEarly.size() > kEndedKept) shared->endedEarly.pop_front();
    }
  }
  shared->changed.notify_all();
}

// Called without the lock.
bool Speech::Shared::connect() {
  if (connection_ != nullptr) return true;
  const Library* spd = library();
  if (spd == nullptr) {
    const std::lock_guard<std::mutex> lock(mutex);
    silentBecause = "speech-dispatcher's client library (libspeechd) is not installed";
    return false;
  }
  if (Clock::now() < nextTry_) return false;
  char* error = nullptr;
  // The address is ours to free: left to spd_open2, a connection that fails loses it.
  SPDConnectionAddress* address = spd->defaultAddress(&error);
  std::free(error);
  error = nullptr;
  SPDConnection* opened =
      spd->open(program.c_str(), "main", nullptr, SPD_MODE_THREADED, address, 1, &error);
  if (address != nullptr) spd->freeAddress(address);
  if (opened == nullptr) {
    std::string why = "cannot reach speech-dispatcher";
    if (error != nullptr) {
      why += " (" + firstSentence(error) + ")";
      std::free(error);
    }
    disconnect(std::move(why));
    return false;
  }
  std::free(error);
  // Without an output module, only the dummy one that says it is not set up: no voice.
  bool voice = false;
  if (char** modules = spd->listModules(opened)) {
    for (char** m = modules; *m != nullptr; ++m) voice = voice || std::strcmp(*m, "dummy") != 0;
    spd->freeModules(modules);
  }
  if (!voice) {
    spd->close(opened);
    disconnect("speech-dispatcher has no voice (no speech synthesizer is set up)");
    return false;
  }
  {
    const std::lock_guard<std::mutex> reporting(gReporting);
    gReported = this;
  }
  opened->callback_end = &Shared::onEnd;
  opened->callback_cancel = &Shared::onEnd;
  spd->notifyOn(opened, SPD_END);
  spd->notifyOn(opened, SPD_CANCEL);
  connection_ = opened;
  const std::lock_guard<std::mutex> lock(mutex);
  silentBecause.clear();
  return true;
}

void Speech::Shared::disconnect(std::string why) {
  closeConnection();
  nextTry_ = Clock::now() + kRetryAfter;
  const std::lock_guard<std::mutex> lock(mutex);
  silentBecause = std::move(why);
  unfinished.clear();
}

// Called without the lock. False when the service is gone.
bool Speech::Shared::sendNow(const Announcement& announcement, bool cut) {
  const Library* spd = library();
  if (cut && spd->cancel(connection_) != 0) return false;
  if (announcement.kind == Utterance::Silence) return true;
  if (announcement.kind == Utterance::Key) {
    return spd->character(connection_, SPD_MESSAGE, announcement.text.c_str()) == 0;
  }
  // Messages of the same priority queue up one after another, in order, and every one is said.
  const int id = spd->say(connection_, SPD_MESSAGE, announcement.text.c_str());
  if (id < 0) return false;
  if (announcement.kind == Utterance::Message) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto early =
        std::find(endedEarly.begin(), endedEarly.end(), static_cast<std::size_t>(id));
    if (early != endedEarly.end()) {
      endedEarly.erase(early);
    } else {
      unfinished.push_back(static_cast<std::size_t>(id));
      keptUntil = Clock::now() + kMessageAtMost +
                  kMessageCharacter * static_cast<int>(announcement.text.size());
    }
  }
  return true;
}

// Called with the lock.
void Speech::Shared::takeQueued() {
  for (Announcement& next : queue) {
    if (next.kind == Utterance::Screen || next.kind == Utterance::Silence) {
      // Words of an earlier screen not yet said are not said at all; messages still are.
      std::erase_if(pending_, [&](const Announcement& a) {
        return a.kind != Utterance::Message || next.kind == Utterance::Silence;
      });
    }
    pending_.push_back(std::move(next));
  }
  queue.clear();
}

// Called without the lock.
void Speech::Shared::closeConnection() {
  if (connection_ == nullptr) return;
  {
    const std::lock_guard<std::mutex> reporting(gReporting);
    gReported = nullptr;
  }
  library()->close(connection_);
  connection_ = nullptr;
}

void Speech::Shared::run() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    takeQueued();
    const auto now = Clock::now();
    const bool silence = !pending_.empty() && pending_.front().kind == Utterance::Silence;
    if (!pending_.empty() && (silence || !keepingMessage(now) || stopping)) {
      Announcement next = std::move(pending_.front());
      pending_.pop_front();
      // At the end the last words are handed over without cutting anything.
      const bool cut =
          !stopping && (next.kind == Utterance::Screen || next.kind == Utterance::Key || silence);
      if (silence) unfinished.clear();
      lock.unlock();
      if (connect() && !sendNow(next, cut)) disconnect("speech-dispatcher stopped answering");
      lock.lock();
      continue;
    }
    if (stopping) break;
    if (pending_.empty() || unfinished.empty()) {
      changed.wait(lock, [&] { return !queue.empty() || stopping; });
    } else {
      changed.wait_until(lock, keptUntil);
    }
  }
  lock.unlock();
  closeConnection();
  lock.lock();
  finished = true;
  changed.notify_all();
}

Speech::Speech(std::string program) : shared_(std::make_shared<Shared>(std::move(program))) {}

Speech::~Speech() { finish(); }

std::string Speech::finish() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  if (!started_) return {};
  if (!finished_) {
    finished_ = true;
    shared_->stopping = true;
    shared_->changed.notify_all();
    const bool done =
        shared_->changed.wait_for(lock, kHandOverAtMost, [&] { return shared_->finished; });
    if (!done && shared_->silentBecause.empty()) {
      shared_->silentBecause = "speech-dispatcher stopped answering";
    }
    lock.unlock();
    if (done) {
      worker_.join();
    } else {
      worker_.detach();
    }
    lock.lock();
  }
  return shared_->silentBecause;
}

void Speech::send(std::vector<Announcement> announcements) {
  // Called with mutex_ held.
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    for (Announcement& a : announcements) {
      // While the service is slow to take them, words of a screen gone are dropped here.
      if (a.kind == Utterance::Screen || a.kind == Utterance::Silence) {
        std::erase_if(shared_->queue,
                      [](const Announcement& queued) { return queued.kind != Utterance::Message; });
      }
      shared_->queue.push_back(std::move(a));
    }
    if (!started_) {
      started_ = true;
      const SignalsKeptFromNewThreads held;
      worker_ = std::thread([shared = shared_] { shared->run(); });
    }
  }
  shared_->changed.notify_all();
}

void Speech::setOn(bool on) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (on == on_) return;
  on_ = on;
  if (on) {
    std::vector<Announcement> again = screen_;
    if (!again.empty()) again.front().kind = Utterance::Screen;
    if (again.empty()) again.push_back({Utterance::Silence, {}});
    send(std::move(again));
  } else {
    send({{Utterance::Silence, {}}});
  }
}

void Speech::say(const Spoken& spoken) {
  Announcement announcement = announcementOf(spoken);
  const std::lock_guard<std::mutex> lock(mutex_);
  // A question alone on a cleared screen is that screen's words.
  if (cleared_ && announcement.kind == Utterance::Follows) announcement.kind = Utterance::Screen;
  cleared_ = false;
  if (announcement.kind == Utterance::Screen) screen_.clear();
  screen_.push_back(announcement);
  if (on_) send({std::move(announcement)});
}

void Speech::echo(const SpokenKey& key) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (on_) send({announcementOf(key)});
}

void Speech::screenCleared() {
  const std::lock_guard<std::mutex> lock(mutex_);
  cleared_ = true;
}

void Speech::sayAgain() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!on_ || screen_.empty()) return;
  std::vector<Announcement> again = screen_;
  // Said again as one screen: nothing of it is kept from being cut by the next.
  for (Announcement& a : again) a.kind = Utterance::Follows;
  again.front().kind = Utterance::Screen;
  send(std::move(again));
}

}  // namespace qa::speech
