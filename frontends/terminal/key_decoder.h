// Turns the bytes a terminal sends for key presses into the console's keys.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"

namespace qa::term {

// What a key press means to the front-end: a key for the program, or one of the two keys that
// act on the program itself.
struct KeyEvent {
  enum class Kind { Key, Interrupt, Suspend };
  Kind kind = Kind::Key;
  Key key;
  bool operator==(const KeyEvent&) const = default;
};

// For test messages: "Key(0,72)", "Key('a')", "Interrupt".
std::string describe(const KeyEvent& event);
inline void PrintTo(const KeyEvent& event, std::ostream* out) { *out << describe(event); }

// How long bytes that may start a longer sequence (a lone Esc, half a UTF-8 character) wait
// for the rest before they count as they are.
constexpr std::int64_t kEscapeDelayMicros = 40'000;

// Fed the bytes as they arrive and the time they arrived, so the wait for the rest of a
// sequence is decided here and a test needs neither a terminal nor a real clock.
class KeyDecoder {
 public:
  // `utf8`: the terminal sends UTF-8; otherwise each byte above 127 is a Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Decodes what arrived at `nowMicros`; a sequence cut off at the end of `bytes` is kept for
  // the next call and waits for its end from this latest byte.
  std::vector<KeyEvent> feed(std::string_view bytes, std::int64_t nowMicros);

  // True while the last bytes may be the start of a longer sequence.
  bool pending() const { return !held_.empty(); }
  // When the held bytes stop waiting; meaningful only while `pending`.
  std::int64_t heldUntil() const { return heldSince_ + kEscapeDelayMicros; }
  // Once the held bytes have waited long enough, gives them up as `flush` does; before that,
  // nothing.
  std::vector<KeyEvent> expire(std::int64_t nowMicros);
  // Gives up waiting: a lone Esc becomes the Esc key, anything else held is decoded as it is.
  std::vector<KeyEvent> flush();

 private:
  std::vector<KeyEvent> run(bool final);

  bool utf8_;
  std::string held_;
  std::int64_t heldSince_ = 0;
  // A line feed right after a carriage return is the second half of one Enter.
  bool afterCarriageReturn_ = false;
};

}  // namespace qa::term
