#include "frontends/window/key_map.h"

#include <SDL_keyboard.h>

#include "console/alt_keys.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace qa::window {

namespace {

struct CharacterKey {
  SDL_Keycode code;
  char character;
};

// Keys that type a control character: they bring no text input.
constexpr CharacterKey kCharacterKeys[] = {
    {SDLK_RETURN, keys::kEnter},        {SDLK_KP_ENTER, keys::kEnter}, {SDLK_RETURN2, keys::kEnter},
    {SDLK_BACKSPACE, keys::kBackspace}, {SDLK_TAB, keys::kTab},        {SDLK_ESCAPE, keys::kEsc},
};

struct ScanKey {
  SDL_Keycode code;
  std::uint8_t scan;
};

// With Num Lock off the keypad's digits and point move the cursor as on the PC; with it on
// they type their characters through the text input. Keypad 5 then does nothing.
constexpr ScanKey kKeypadKeys[] = {
    {SDLK_KP_8, keys::kUp},          {SDLK_KP_2, keys::kDown},     {SDLK_KP_4, keys::kLeft},
    {SDLK_KP_6, keys::kRight},       {SDLK_KP_7, keys::kHome},     {SDLK_KP_1, keys::kEnd},
    {SDLK_KP_9, keys::kPageUp},      {SDLK_KP_3, keys::kPageDown}, {SDLK_KP_0, keys::kInsert},
    {SDLK_KP_PERIOD, keys::kDelete},
};

bool altHeld(Uint16 mods) { return (mods & KMOD_ALT) != 0 && (mods & KMOD_MODE) == 0; }

}  // namespace

// Ctrl alone with a letter gives no key at all: its text is dropped here and keyForPress finds
// nothing for it.
bool withoutText(Uint16 mods) { return altHeld(mods) || (mods & (KMOD_CTRL | KMOD_GUI)) != 0; }

std::optional<Key> keyForPress(SDL_Keycode code, Uint16 mods) {
  // SDL's key codes of the digits and letters are their lower-case characters.
  if (altHeld(mods) && code >= 0 && code < 128) {
    if (const std::uint8_t scan = keys::altScanCode(static_cast<char32_t>(code)); scan != 0) {
      return Key::extended(scan);
    }
  }
  for (const auto& k : kCharacterKeys) {
    if (k.code == code) return Key::character(k.character);
  }
  // SDL names the keys without a character as the console's table does ("Up", "PageDown").
  const std::string_view name = SDL_GetKeyName(code);
  for (const auto& k : keys::kNamedKeys) {
    if (k.name == name) return Key::extended(k.scan);
  }
  if (!(mods & KMOD_NUM)) {
    for (const auto& k : kKeypadKeys) {
      if (k.code == code) return Key::extended(k.scan);
    }
  }
  return std::nullopt;
}

bool isFullScreenToggle(SDL_Keycode code, Uint16 mods) {
  return (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (mods & KMOD_ALT) != 0;
}

std::vector<Key> keysForText(std::string_view utf8) {
  std::vector<Key> out;
  while (!utf8.empty()) {
    const Utf8Char c = firstUtf8Char(utf8);
    // The loop ends only if every step removes at least one byte, malformed input included.
    utf8.remove_prefix(c.length);
    if (c.kind != Utf8Char::Kind::Valid) continue;
    const int code = unicodeToCp437(c.codePoint);
    if (code > 0) out.push_back(Key::character(static_cast<unsigned char>(code)));
  }
  return out;
}

}  // namespace qa::window
