// Sixel pictures of the console's graphics screen: the 640x350 picture enlarged by the largest
// whole number that fits the console's 80x25 cells (scaled down by area sampling where they
// hold less) and centred in them, sent as the bands of six pixel rows that changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/raster.h"

namespace qa::term {

// The terminal's cells in pixels and where the console's 80x25 cells stand among them.
struct SixelLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  // The console's first cell, counted from 0, and how many of its rows the terminal shows (all
  // 25, or 24 on a terminal one row short).
  int originRow = 0;
  int originCol = 0;
  int rows = kRows;
  // The largest picture the terminal takes; 0 where it did not say.
  int maxWidth = 0;
  int maxHeight = 0;
  bool operator==(const SixelLayout&) const = default;
};

// Where the scaled picture stands in the terminal's pixels, counted from its top-left one.
struct SixelPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const SixelPlacement&) const = default;
};

// The console's cells on a terminal of `rows` x `cols` cells of `cellWidth` x `cellHeight`
// pixels, taking pictures of at most `maxWidth` x `maxHeight` (0: no limit): in its middle, 24
// rows on a terminal one row short. A picture that would reach the terminal's last row is
// placed in one row fewer: a picture there scrolls the screen.
SixelLayout layoutIn(int rows, int cols, int cellWidth, int cellHeight, int maxWidth = 0,
                     int maxHeight = 0);

SixelPlacement placePicture(const SixelLayout& layout);

// `picture` at `width` x `height`: every pixel a square block of one colour where the size is a
// whole multiple of 640x350; otherwise each pixel the colour nearest to the average over the
// picture's pixels it covers, so that lines one pixel wide stay visible.
void scalePicture(const ScreenPixels& picture, int width, int height,
                  std::vector<std::uint8_t>& out);

// Paints the line-entry cursor's underline, where it is visible, into `picture`.
void drawCursorInto(const CursorMark& cursor, ScreenPixels& picture);

// The console's 16 colours as the terminal's colour registers 0 to 15 (in percent, as sixel
// sets them).
std::string paletteDefinitions();

// The picture the terminal shows, sent as images of whole terminal cells, each from the
// cursor placed at its top-left cell. Terminals differ in what an image does to what stands
// under it (xterm paints its pixels over it, mlterm puts the image's cells in place of the
// old ones, with the background where the image paints nothing), so each image paints every
// pixel of the picture in its cells.
class SixelWriter {
 public:
  // `moveTo`: the terminal's sequence that puts the cursor at a cell (rows, columns from 0).
  explicit SixelWriter(std::function<std::string(int row, int col)> moveTo)
      : moveTo_(std::move(moveTo)) {}

  // A new layout draws everything anew.
  void setLayout(const SixelLayout& layout);
  const SixelPlacement& placement() const { return placement_; }

  // Appends, for each run of terminal rows in which `picture` differs from what was sent
  // last (every row after `forget`), the cursor's move and one image of those rows' cells
  // from the first changed column to the last: only the bands (six pixel rows) of the rows
  // that changed go out again. Nothing where nothing changed. The first image sets the
  // colour registers.
  void draw(const ScreenPixels& picture, std::string& out);
  // What the terminal shows is unknown: the next picture is drawn whole.
  void forget() { known_ = false; }
  // The terminal's colour registers were reset.
  void forgetPalette() { paletteSent_ = false; }

 private:
  // Columns of the picture, first and last; first > last for none.
  struct Span {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
  };
  // Terminal cells, first and last row and column.
  struct Cells {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
  };
  // The picture's columns that changed in the terminal's row `row`.
  Span changedSpan(int row) const;
  void encodeImage(const Cells& cells, std::string& out);
  // One band of an image: `rows` pixel rows from the terminal's pixel `top`, `width` pixels
  // from its pixel `left`.
  void encodeBand(int left, int top, int width, int rows, std::string& out) const;

  std::function<std::string(int row, int col)> moveTo_;
  SixelLayout layout_;
  SixelPlacement placement_;
  std::vector<std::uint8_t> scaled_;
  std::vector<std::uint8_t> sent_;
  bool known_ = false;
  bool paletteSent_ = false;
};

}  // namespace qa::term
