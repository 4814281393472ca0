// The 640x350 picture the window shows, as 0xRRGGBB pixels: text cells drawn with the 8x14
// glyphs, or the graphics screen's framebuffer, and the blinking underline cursor on top.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/device.h"
#include "console/screen_buffer.h"

namespace qa::window {

// The 16 colours of the PC's attribute numbers, as its colour monitors showed them.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The cursor is an underline on the two scan lines just above the cell's bottom one, where the
// EGA put it in its 14-line cells.
constexpr int kCursorTop = 11;
constexpr int kCursorBottom = 12;

using Picture = std::vector<std::uint32_t>;

// Draws the whole screen into `out` (resized to 640x350).
void drawScreen(const ScreenBuffer& screen, Picture& out);

// Draws the underline cursor into a picture of that screen. It takes the colour of the cell's
// text; on the graphics screen, where that colour may be the one already under it, the
// opposite colour, so the learner always sees where typing goes.
void drawCursor(const ScreenBuffer& screen, const CursorView& cursor, Picture& out);

}  // namespace qa::window
