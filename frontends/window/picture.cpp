#include "frontends/window/picture.h"

namespace qa::window {

void drawPicture(const ScreenBuffer& screen, const CursorView& cursor, Picture& out) {
  ColorFrame frame;
  rasterize(screen, frame);
  drawCursor(screen, cursor, frame);
  out.resize(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) out[i] = kPalette[frame[i] & 15];
}

}  // namespace qa::window
