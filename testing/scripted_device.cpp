/*
 * Stands in for screen, keyboard, speaker and clock, so a test never waits in real time. Keys sit
 * in a queue with the time each becomes available; sleeping and waiting for a key move the virtual
 * clock, which stamps the pictures and tunes kept for the test to read afterwards.
 */
#include "testing/scripted_device.h"

#include <stdexcept>

namespace qa {

void ScriptedDevice::type(const std::string& text) {
  for (char c : text) press(Key::character(c));
}

void ScriptedDevice::press(const Key& key) { keys_.push_back({0, key}); }

// Keys leave in the order they were queued, not by time: a late one at the front holds back those
// behind it.
void ScriptedDevice::pressAt(std::int64_t atMicros, const Key& key) {
  keys_.push_back({atMicros, key});
}

void ScriptedDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  ++presents_;
  std::shared_ptr<const ScreenBuffer> picture;
  // Both address and version must match, since a different screen could carry the same version
  // number.
  if (!snapshots_.empty() && lastSource_ == &screen && lastVersion_ == screen.version()) {
    picture = snapshots_.back().picture;
  } else {
    picture = std::make_shared<const ScreenBuffer>(screen);
    lastSource_ = &screen;
    lastVersion_ = screen.version();
  }
  // Without history the one snapshot is overwritten, so last() still works; the first picture must
  // be pushed, as there is no back() yet.
  if (!keepHistory_ && !snapshots_.empty()) {
    snapshots_.back() = Snapshot{std::move(picture), cursor, clock_};
  } else {
    snapshots_.push_back(Snapshot{std::move(picture), cursor, clock_});
  }
}

std::optional<Key> ScriptedDevice::readKey(int timeoutMs) {
  if (keys_.empty()) {
    // A negative timeout waits without limit, which an empty script could never end.
    if (timeoutMs < 0) throw ScriptExhausted{};
    clock_ += static_cast<std::int64_t>(timeoutMs) * 1000;
    return std::nullopt;
  }
  const Pending& next = keys_.front();
  if (next.at > clock_) {
    const std::int64_t limit = clock_ + static_cast<std::int64_t>(timeoutMs) * 1000;
    // With the clock at 0 and a key due at 5000, a timeout of 3 ms returns nothing at 3000; one of
    // 5 ms returns the key at 5000.
    if (timeoutMs >= 0 && next.at > limit) {
      clock_ = limit;
      return std::nullopt;
    }
    clock_ = next.at;
  }
  Key key = next.key;
  keys_.pop_front();
  return key;
}

void ScriptedDevice::sleepMicros(std::int64_t micros) {
  if (keepHistory_) sleeps_.push_back(micros);
  clock_ += micros;
}

void ScriptedDevice::play(const Tune& tune) {
  if (keepHistory_) tunes_.push_back({tune, clock_});
}

void ScriptedDevice::say(const Spoken& spoken) {
  if (keepHistory_) said_.push_back(spoken);
}

void ScriptedDevice::echo(const SpokenKey& key) {
  if (keepHistory_) echoes_.push_back(key);
}

void ScriptedDevice::requireHistory() const {
  if (!keepHistory_) throw std::logic_error("the scripted device was told to keep no history");
}

const std::vector<ScriptedDevice::PlayedTune>& ScriptedDevice::tunes() const {
  requireHistory();
  return tunes_;
}

const std::vector<std::int64_t>& ScriptedDevice::sleeps() const {
  requireHistory();
  return sleeps_;
}

const std::vector<Spoken>& ScriptedDevice::said() const {
  requireHistory();
  return said_;
}

const std::vector<SpokenKey>& ScriptedDevice::echoes() const {
  requireHistory();
  return echoes_;
}

std::vector<ScriptedDevice::PlayedTone> ScriptedDevice::tones() const {
  requireHistory();
  std::vector<PlayedTone> tones;
  for (const PlayedTune& played : tunes_) {
    for (const Tone& t : played.tune) tones.push_back({t.hz, t.micros, played.atMicros});
  }
  return tones;
}

}  // namespace qa
