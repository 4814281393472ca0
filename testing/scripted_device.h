// A device for tests: keys from a script, a virtual clock, and a record of everything shown,
// played and waited for.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/screen_buffer.h"

namespace qa {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

class ScriptedDevice : public Device {
 public:
  // A tune as it was handed over, and when: the program goes on at once, so the virtual
  // clock stands still while the tune plays, as a real device's clock goes on beside it.
  struct PlayedTune {
    Tune tune;
    std::int64_t atMicros;
  };
  // One tone of a played tune, with the time its tune was handed over.
  struct PlayedTone {
    int hz;
    std::int64_t micros;
    std::int64_t atMicros;
  };
  // What the learner saw when the program started to wait. Pictures in which nothing changed
  // since the one before share one copy of the screen, so a long wait costs no memory.
  struct Snapshot {
    std::shared_ptr<const ScreenBuffer> picture;
    CursorView cursor;
    std::int64_t atMicros;
    const ScreenBuffer& screen() const { return *picture; }
  };

  // Each character of `text` is one key.
  void type(const std::string& text);
  void press(const Key& key);
  // The keys become available only once the virtual clock reaches `atMicros`.
  void pressAt(std::int64_t atMicros, const Key& key);

  void present(const ScreenBuffer& screen, const CursorView& cursor) override;
  std::optional<Key> readKey(int timeoutMs) override;
  void sleepMicros(std::int64_t micros) override;
  void play(const Tune& tune) override;
  bool canShowGraphics() const override { return graphics_; }
  std::int64_t nowMicros() override { return clock_; }
  void say(const Spoken& spoken) override;
  void echo(const SpokenKey& key) override;

  void setCanShowGraphics(bool value) { graphics_ = value; }
  // Keeping every picture, tune, pause and thing said costs memory with every problem: a long
  // run, which reads the screen where it ends, keeps only the last picture and no list of the
  // rest (asking for one then is a fault of the test, and throws).
  void setKeepHistory(bool value) { keepHistory_ = value; }

  const std::vector<PlayedTune>& tunes() const;
  // Every tone of every tune, in the order they sound.
  std::vector<PlayedTone> tones() const;
  const std::vector<std::int64_t>& sleeps() const;
  // Everything said, in the order it was said.
  const std::vector<Spoken>& said() const;
  // Every key echoed while a line was typed, in order.
  const std::vector<SpokenKey>& echoes() const;
  void clearEchoes() { echoes_.clear(); }
  const std::vector<Snapshot>& snapshots() const { return snapshots_; }
  const Snapshot& last() const { return snapshots_.back(); }
  std::size_t keysLeft() const { return keys_.size(); }
  std::size_t presents() const { return presents_; }

 private:
  void requireHistory() const;

  struct Pending {
    std::int64_t at;
    Key key;
  };
  std::deque<Pending> keys_;
  std::vector<PlayedTune> tunes_;
  std::vector<std::int64_t> sleeps_;
  std::vector<Spoken> said_;
  std::vector<SpokenKey> echoes_;
  std::vector<Snapshot> snapshots_;
  const ScreenBuffer* lastSource_ = nullptr;
  std::uint64_t lastVersion_ = 0;
  std::int64_t clock_ = 0;
  std::size_t presents_ = 0;
  bool graphics_ = true;
  bool keepHistory_ = true;
};

}  // namespace qa
