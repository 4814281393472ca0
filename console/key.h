// A key as the program sees it: a character (its CP437 code; Enter 13, Backspace 8, Tab 9,
// Esc 27), or a key without a character, known by its PC scan code.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qa {

class Key {
 public:
  // Character 0, which types nothing: the placeholder where an event carries no key.
  constexpr Key() = default;

  static constexpr Key character(unsigned char code) { return Key(false, code); }
  static constexpr Key extended(std::uint8_t scan) { return Key(true, scan); }

  constexpr bool isExtended() const { return extended_; }
  // The CP437 code of a character key; 0 for a key without a character.
  constexpr unsigned char code() const { return extended_ ? 0 : value_; }
  // The scan code of a key without a character; 0 for a character key.
  constexpr std::uint8_t scan() const { return extended_ ? value_ : 0; }

  // The key as the PC hands it to a program: the character alone, or 0 and the scan code.
  // The screens read their number choices from this text.
  std::string text() const;

  constexpr bool operator==(const Key&) const = default;

 private:
  constexpr Key(bool extended, std::uint8_t value) : extended_(extended), value_(value) {}

  bool extended_ = false;
  std::uint8_t value_ = 0;
};

// For test messages: "Key('a')", "Key(13)", "Key(0,72)".
std::string describe(const Key& key);
void PrintTo(const Key& key, std::ostream* out);

namespace keys {
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEsc = 27;
// Scan codes of the keys without a character.
constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr std::uint8_t kInsert = 82, kDelete = 83;
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kF11 = 133, kF12 = 134;
// The keys without a character that the keyboards' toolkits name alike, by those names, with
// their scan codes: each front-end finds a key here by the name its toolkit gives it (a
// browser calls the arrows "ArrowUp" to "ArrowRight").
struct NamedKey {
  std::string_view name;
  std::uint8_t scan;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"Up", kUp},         {"Down", kDown},     {"Left", kLeft},     {"Right", kRight},
    {"Home", kHome},     {"End", kEnd},       {"PageUp", kPageUp}, {"PageDown", kPageDown},
    {"Insert", kInsert}, {"Delete", kDelete}, {"F1", kF1},         {"F2", kF1 + 1},
    {"F3", kF1 + 2},     {"F4", kF1 + 3},     {"F5", kF1 + 4},     {"F6", kF1 + 5},
    {"F7", kF1 + 6},     {"F8", kF1 + 7},     {"F9", kF1 + 8},     {"F10", kF1 + 9},
    {"F11", kF11},       {"F12", kF12},
};
// The key that has a speaking front-end say the current screen again. Every screen ignores it
// (no line entry or menu takes a function key), so pressing it changes nothing on the screen.
constexpr std::uint8_t kSayAgain = kF1 + 1;  // F2
}  // namespace keys

}  // namespace qa
