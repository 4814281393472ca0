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

using WindowPixels = std::vector<std::uint32_t>;

// Draws the whole screen into `out` (resized to 640x350), and the cursor if it is visible.
void drawWindowPixels(const ScreenBuffer& screen, const CursorView& cursor, WindowPixels& out);

// Brings `area` of `out` up to date from the monitor's colours, with the cursor's underline
// over them where `litCursor` (the cursor while it is on; null while it is off) stands.
void updateWindowPixels(const ScreenPixels& colors, const CursorMark* litCursor,
                        const PixelRect& area, WindowPixels& out);

}  // namespace qa::window
