#include "frontends/terminal/terminal_colors.h"

#include "console/raster.h"

namespace qa::term {

namespace {

// The terminal's palette is ordered black, red, green, yellow, blue, magenta, cyan, white and
// then the bright ones; the PC's is black, blue, green, cyan, red, magenta, brown, light grey.
constexpr short kTerminalColor[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Brightness of the PC colours (0..255), to tell dark from light without colours.
constexpr int kBrightness[16] = {0,  20,  98,  118, 50,  70,  108, 170,
                                 85, 105, 183, 203, 135, 155, 233, 255};

}  // namespace

TerminalColors mapColors(std::uint8_t fg, std::uint8_t bg, int paletteSize,
                         bool monochromeMonitor) {
  fg &= 15;
  bg &= 15;
  TerminalColors out;
  if (monochromeMonitor && paletteSize > 0) {
    if (bg == 0 && (fg == 7 || fg == 15)) return {-1, -1, fg == 15, false};
    if (bg == 7 && fg == 0) return {-1, -1, false, true};
  }
  if (paletteSize >= 16) {
    out.fg = kTerminalColor[fg];
    out.bg = kTerminalColor[bg];
  } else if (paletteSize >= 8) {
    out.fg = static_cast<short>(kTerminalColor[fg] & 7);
    out.bg = static_cast<short>(kTerminalColor[bg] & 7);
    out.bold = fg >= 8;
  } else {
    out.fg = -1;
    out.bg = -1;
    out.reverse = kBrightness[bg] > kBrightness[fg];
    out.bold = fg >= 8 && !out.reverse;
  }
  return out;
}

std::uint32_t consoleRgb(short color) {
  // The two orders swap pairs of colours, so the map is its own inverse.
  return kPalette[static_cast<std::size_t>(kTerminalColor[color & 15])];
}

}  // namespace qa::term
