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

class KeyDecoder {
 public:
  // `utf8`: the terminal sends UTF-8; otherwise each byte above 127 is a Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Decodes what arrived; a sequence cut off at the end of `bytes` is kept for the next call.
  std::vector<KeyEvent> feed(std::string_view bytes);

  // True while the last bytes may be the start of a longer sequence (a lone Esc, half a
  // UTF-8 character); the caller waits a little and then calls `flush`.
  bool pending() const { return !held_.empty(); }
  // Gives up waiting: a lone Esc becomes the Esc key, anything else held is decoded as it is.
  std::vector<KeyEvent> flush();

 private:
  enum class Parse { Done, NeedMore };
  // Decodes one key from the start of `in`; `used` says how many bytes it took.
  Parse decodeOne(std::string_view in, bool final, std::vector<KeyEvent>& out, std::size_t& used);
  Parse decodeEscape(std::string_view in, bool final, std::vector<KeyEvent>& out,
                     std::size_t& used);
  Parse decodeUtf8(std::string_view in, bool final, std::vector<KeyEvent>& out, std::size_t& used);
  std::vector<KeyEvent> run(bool final);

  bool utf8_;
  std::string held_;
  // A line feed right after a carriage return is the second half of one Enter.
  bool afterCarriageReturn_ = false;
};

}  // namespace qa::term
