// How the PC's colours appear in a terminal's palette.
#pragma once

#include <cstdint>

namespace qa::term {

// Colour numbers in the terminal's palette, which orders its colours differently from the PC.
struct TerminalColors {
  short fg = 7;
  short bg = 0;
  // On 8 colours a bright foreground is bold; without colours, light on dark is reversed.
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColors&) const = default;
};

// `paletteSize`: the colours the terminal has (16 or more, 8, or 0 for none). With
// `monochromeMonitor` the console's light grey on black is the terminal's own foreground on its
// own background (-1, -1), as a monochrome monitor shows its phosphor; bright is bold there and
// black on grey reversed.
TerminalColors mapColors(std::uint8_t fg, std::uint8_t bg, int paletteSize,
                         bool monochromeMonitor = false);

// The RGB of the console's colour that the terminal's palette entry `color` (0 to 15, as
// mapColors gives them) stands for.
std::uint32_t consoleRgb(short color);

}  // namespace qa::term
