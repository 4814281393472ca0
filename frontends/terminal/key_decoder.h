// Turns the bytes a terminal sends for key presses into the console's keys. Whatever else the
// terminal sends (replies to queries, reports, strings) is consumed whole and never types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// A control sequence longer than this is no key and no reply: it is dropped to its end
// without being kept.
constexpr std::size_t kMaxSequence = 256;
// Of a longer string (a reply between ESC P, ESC ], ESC X, ESC ^ or ESC _ and its end) only
// this much is kept; the rest is consumed all the same.
constexpr std::size_t kMaxReply = 1024;
// No reply comes near this long: a string that goes on past it ends there, and what follows is
// read as keys again (a terminal that streams a string without end keeps no key from the
// program).
constexpr std::size_t kLongestString = 65'536;
// Replies kept until taken; later ones are dropped.
constexpr std::size_t kMaxReplies = 16;

// Fed the bytes as they arrive and the time they arrived, so the wait for the rest of a
// sequence is decided here and a test needs neither a terminal nor a real clock.
class KeyDecoder {
 public:
  // `utf8`: the terminal sends UTF-8; otherwise each byte above 127 is a Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Decodes what arrived at `nowMicros`; a sequence cut off at the end of `bytes` is kept for
  // the next call and waits for its end from this latest byte.
  std::vector<KeyEvent> feed(std::string_view bytes, std::int64_t nowMicros);

  // True while the last bytes may be the start of a longer sequence, or are inside a string.
  bool pending() const { return !held_.empty() || mode_ != Mode::Keys; }
  // When the held bytes stop waiting; meaningful only while `pending`. While a reply is
  // awaited, the start of an escape sequence waits for the rest of the reply as long as the
  // program waits for it (a terminal may send its reply's Esc in a read of its own).
  std::int64_t heldUntil() const;
  // Once the held bytes have waited long enough, gives them up as `flush` does; before that,
  // nothing.
  std::vector<KeyEvent> expire(std::int64_t nowMicros);
  // Gives up waiting: a lone Esc becomes the Esc key, anything else held is decoded as it is.
  std::vector<KeyEvent> flush();

  // While the program waits for the answer to its own query, ESC P, ESC X, ESC ^ and ESC _
  // begin a string even when nothing follows them yet; otherwise they are Alt+P, Alt+X and
  // Esc with the key, unless more of a string arrives with them in the same read (a terminal
  // writes its reply at once, a person types keys apart). While it waits, the 8-bit controls
  // (CSI 0x9b, DCS 0x90, ST 0x9c and the others, raw or as UTF-8) count as their 7-bit forms.
  void awaitReply(bool awaiting) { awaiting_ = awaiting; }
  bool awaitingReply() const { return awaiting_; }
  // The sequences that were neither keys nor dropped while a reply was awaited, whole, from
  // their Esc to their last byte, oldest first; taking them empties the list.
  std::vector<std::string> takeReplies();

 private:
  enum class Mode { Keys, String, SkipCsi };
  std::vector<KeyEvent> run(bool final);
  // Each takes the bytes from `pos` of `held_` and returns how many it used (0: the rest may
  // go on in bytes still to come).
  std::size_t decodeKeyAt(std::size_t pos, bool final, std::vector<KeyEvent>& out);
  std::size_t readString(std::size_t pos, bool final, std::vector<KeyEvent>& out);
  // The byte at `i` of a string's `in` where it ends the string, gives it up or begins a
  // sequence: how many bytes of `in` were used up to it (and with it); nothing for a byte of
  // the string's text.
  std::optional<std::size_t> stringControlAt(std::string_view in, std::size_t i, bool final,
                                             std::vector<KeyEvent>& out);
  // The 8-bit control at `pos` of `held_`, while a reply is awaited, rewritten there as its
  // 7-bit form; false where none begins there.
  bool widenC1At(std::size_t pos);
  // How many bytes of `in` from `i` on are the 8-bit string terminator while a reply is
  // awaited (more than are left: it may be, once the rest comes), 0 for none.
  std::size_t stringTerminatorAt(std::string_view in, std::size_t i, bool final) const;
  // The Esc at `i` of `in`, inside a string.
  std::size_t stringEscape(std::string_view in, std::size_t i, bool final);
  void endString(std::string_view end);
  std::size_t skipCsi(std::size_t pos);
  // A string that ended without its end, or was given up on.
  void dropString(std::vector<KeyEvent>& out);
  void keepReply(std::string_view reply);

  bool utf8_;
  std::string held_;
  std::int64_t heldSince_ = 0;
  // A line feed right after a carriage return is the second half of one Enter.
  bool afterCarriageReturn_ = false;
  // Where in `held_` the bytes of the latest `feed` begin.
  std::size_t freshFrom_ = 0;
  bool awaiting_ = false;
  Mode mode_ = Mode::Keys;
  // The string read so far (up to kMaxReply bytes), while `mode_` is String, and how long it
  // is in all.
  std::string string_;
  std::size_t stringLength_ = 0;
  // UTF-8 continuation bytes still due in the string's text.
  int continuationsDue_ = 0;
  std::vector<std::string> replies_;
};

}  // namespace qa::term
