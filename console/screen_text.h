// The screen as text, for tests and pictures: one line per row, CP437 shown as UTF-8.
#pragma once

#include <string>

#include "console/screen_buffer.h"

namespace qa {

// Rows `first` to `last`, each without its trailing blanks, joined by new lines.
std::string screenText(const ScreenBuffer& screen, int first = 1, int last = kRows);
// One hexadecimal digit per cell: the foreground colours (or with `background`, the
// background colours) of rows `first` to `last`.
std::string colorText(const ScreenBuffer& screen, int first, int last, bool background = false);
// UTF-8 for a run of CP437 bytes.
std::string utf8FromCp437(const std::string& text);

}  // namespace qa
