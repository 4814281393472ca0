// The 640x350 picture the window shows, as 0xRRGGBB pixels: the screen as the PC's monitor
// showed it, with the blinking cursor when it is on.
#pragma once

#include <cstdint>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "console/screen_buffer.h"

namespace qa::window {

using Picture = std::vector<std::uint32_t>;

// Draws the whole screen into `out` (resized to 640x350), and the cursor if it is visible.
void drawPicture(const ScreenBuffer& screen, const CursorView& cursor, Picture& out);

}  // namespace qa::window
