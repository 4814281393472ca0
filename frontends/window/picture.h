// The 640x350 picture the window shows, as 0xRRGGBB pixels: the screen as the PC's monitor
// showed it, with the blinking cursor when it is on.
#pragma once

#include <cstdint>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "console/screen_buffer.h"
#include "frontends/window/letterbox.h"

namespace qa::window {

using Picture = std::vector<std::uint32_t>;

// Draws the whole screen into `out` (resized to 640x350), and the cursor if it is visible.
void drawPicture(const ScreenBuffer& screen, const CursorView& cursor, Picture& out);

// The smallest rectangle of picture pixels that holds every pixel where `a` and `b` differ;
// empty when they are the same, the whole picture when one of them is not a whole picture.
Rect changedArea(const Picture& a, const Picture& b);

}  // namespace qa::window
