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
  // The browser's names of the keys without a character are the console's table's, but for
  // the arrows' "Arrow" in front.
  std::string_view name = event.key;
  if (name.starts_with("Arrow")) name.remove_prefix(std::string_view("Arrow").size());
  for (const auto& k : keys::kNamedKeys) {
    if (k.name == name) return {true, Key::extended(k.scan)};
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
