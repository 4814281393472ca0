// What changed since the last picture a device showed, and where the cursor is: worked out
// once here, so that each front-end only turns the damage into its own output (terminal
// cells, window rectangles, canvas rows).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "console/screen_buffer.h"

namespace qa {

struct Damage {
  // Cells (indexes, row by row) whose character, colours or pixels changed.
  std::vector<int> cells;
  // The smallest rectangle of the picture, without the cursor, that holds every changed pixel.
  PixelRect area;
  // The cursor appeared, went, moved or took other colours; `cursorArea` then holds the
  // underline where it was and where it is.
  bool cursorChanged = false;
  PixelRect cursorArea;

  bool empty() const { return cells.empty() && area.empty() && !cursorChanged; }
};

class Presenter {
 public:
  Presenter();

  // Takes `screen` and `cursor` as the picture now shown and returns how it differs from the
  // one before; the first picture, and the first after forget(), is all damage.
  const Damage& present(const ScreenBuffer& screen, const CursorView& cursor);
  // The device lost its picture (a resize, a resume, a notice in its place).
  void forget() { known_ = false; }

  // The picture as the monitor shows it, without the cursor.
  const ScreenPixels& screenPixels() const;
  const CursorMark& cursor() const { return cursor_; }

 private:
  void takeText(const ScreenBuffer& screen, bool all);
  void takeGraphics(const ScreenBuffer& screen, bool all);
  // Paints the text cells that changed since the pixels were last asked for.
  void paintText() const;

  std::unique_ptr<ScreenPixels> screenPixels_;
  // Text cells whose glyphs the pixels do not hold yet: they are painted when the pixels are
  // asked for, which a terminal showing text as characters never does.
  mutable std::array<bool, kColumns * kRows> unpainted_{};
  mutable bool anyUnpainted_ = false;
  std::array<Cell, kColumns * kRows> cells_{};
  ScreenMode mode_ = ScreenMode::Text;
  CursorMark cursor_;
  bool known_ = false;
  Damage damage_;
};

}  // namespace qa
