// The browser's key events as the console's keys, mapped with the tables that the terminal and
// the window use.
#pragma once

#include <optional>

#include "console/key.h"
#include "frontends/web/browser.h"

namespace qa::web {

struct KeyChoice {
  // The program takes the event, so the browser must not act on it too (F5 does not reload,
  // Backspace does not go back). Ctrl and Alt combinations stay the browser's.
  bool taken = false;
  // The console's key; none for a typed character that the PC has no code for.
  std::optional<Key> key;
  bool operator==(const KeyChoice&) const = default;
};

KeyChoice keyFromBrowser(const BrowserKey& event);

}  // namespace qa::web
