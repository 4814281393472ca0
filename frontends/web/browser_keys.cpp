#include "frontends/web/browser_keys.h"

#include <cstdint>
#include <string_view>

#include "console/alt_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace qa::web {

namespace {

struct CharacterKey {
  std::string_view name;
  char character;
};

// The browser's names of the keys that type a control character.
constexpr CharacterKey kCharacterKeys[] = {
    {"Enter", keys::kEnter},
    {"Backspace", keys::kBackspace},
    {"Tab", keys::kTab},
    {"Escape", keys::kEsc},
};

struct ScanKey {
  std::string_view name;
  std::uint8_t scan;
};

constexpr ScanKey kScanKeys[] = {
    {"ArrowUp", keys::kUp},     {"ArrowDown", keys::kDown},
    {"ArrowLeft", keys::kLeft}, {"ArrowRight", keys::kRight},
    {"Home", keys::kHome},      {"End", keys::kEnd},
    {"PageUp", keys::kPageUp},  {"PageDown", keys::kPageDown},
    {"Insert", keys::kInsert},  {"Delete", keys::kDelete},
    {"F1", keys::kF1},          {"F2", keys::kF1 + 1},
    {"F3", keys::kF1 + 2},      {"F4", keys::kF1 + 3},
    {"F5", keys::kF1 + 4},      {"F6", keys::kF1 + 5},
    {"F7", keys::kF1 + 6},      {"F8", keys::kF1 + 7},
    {"F9", keys::kF1 + 8},      {"F10", keys::kF1 + 9},
    {"F11", keys::kF11},        {"F12", keys::kF12},
};

// The digit or letter printed on the key at `code` ("Digit2", "KeyQ"), by its place on the
// keyboard whatever the layout types there; 0 for any other key.
char32_t placeOf(std::string_view code) {
  for (std::string_view prefix : {"Digit", "Key"}) {
    if (code.size() == prefix.size() + 1 && code.starts_with(prefix)) return code.back();
  }
  return 0;
}

}  // namespace

KeyChoice keyFromBrowser(const BrowserKey& event) {
  if (event.meta) return {};
  // Alt with a digit or a letter is a key without a character, as on the PC.
  if (event.alt && !event.ctrl && !event.altGraph) {
    if (const std::uint8_t scan = keys::altScanCode(placeOf(event.code)); scan != 0) {
      return {true, Key::extended(scan)};
    }
  }
  // Ctrl and Alt combinations stay the browser's (reload, close, copy); AltGr characters not.
  if ((event.ctrl || event.alt) && !event.altGraph) return {};
  for (const auto& k : kCharacterKeys) {
    if (k.name == event.key) return {true, Key::character(k.character)};
  }
  for (const auto& k : kScanKeys) {
    if (k.name == event.key) return {true, Key::extended(k.scan)};
  }
  // Any other key with a name ("Shift", "Dead", "AudioVolumeUp") is none of the program's;
  // a key that types one character types it, if the PC has it.
  const Utf8Char c = firstUtf8Char(event.key);
  if (c.kind != Utf8Char::Kind::Valid || c.length != event.key.size()) return {};
  KeyChoice choice{true, std::nullopt};
  if (const int code = unicodeToCp437(c.codePoint); code > 0) {
    choice.key = Key::character(static_cast<unsigned char>(code));
  }
  return choice;
}

}  // namespace qa::web
