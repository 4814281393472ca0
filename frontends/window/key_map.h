// The window's keyboard as the console's keys: typed characters in CP437, the keys without a
// character as 0 and the PC scan code.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/device.h"

namespace qa::window {

// The key a key press gives when it brings no text of its own (Enter, Esc, arrows, F-keys,
// the keypad without Num Lock, Alt with a digit or a letter), or nothing: characters come from
// the text input instead.
std::optional<Key> keyForPress(SDL_Keycode code, Uint16 mods);

// A key pressed with Alt, Ctrl or the logo key types no character: its text input is dropped.
// AltGr, which types the characters of many layouts, is not Alt.
bool withoutText(Uint16 mods);

// Alt+Enter belongs to the window (full screen on and off) and never reaches the program.
bool isFullScreenToggle(SDL_Keycode code, Uint16 mods);

// The keys for a piece of typed UTF-8 text; characters the PC cannot show are dropped.
std::vector<Key> keysForText(std::string_view utf8);

}  // namespace qa::window
