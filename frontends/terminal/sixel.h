// Sixel pictures of the console's graphics screen: the 640x350 picture enlarged by the largest
// whole number that fits the console's 80x25 cells (scaled down by area sampling where they
// hold less) and centred in them, sent as the bands of six pixel rows that changed.
#pragma once

#include <cstdint>
#include <string>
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
// pixels: in its middle, 24 rows on a terminal one row short. `mayScroll`: the terminal may
// not keep pictures from scrolling (it did not say it knows sixel display mode), so the
// picture keeps off its last row, which would scroll the screen.
SixelLayout layoutIn(int rows, int cols, int cellWidth, int cellHeight, bool mayScroll);

SixelPlacement placePicture(const SixelLayout& layout);

// `picture` at `width` x `height`: every pixel a square block of one colour where the size is a
// whole multiple of 640x350; otherwise each pixel the colour nearest to the average over the
// picture's pixels it covers, so that lines one pixel wide stay visible.
void scalePicture(const ColorFrame& picture, int width, int height, std::vector<std::uint8_t>& out);

// Paints the line-entry cursor's underline, where it is visible, into `picture`.
void drawCursorInto(const CursorMark& cursor, ColorFrame& picture);

// The console's 16 colours as the terminal's colour registers 0 to 15 (in percent, as sixel
// sets them).
std::string paletteDefinitions();

// The picture the terminal shows: each image starts at the terminal's top-left pixel (the
// terminal's cursor stands there, and sixel display mode is on), unchanged bands above the
// first changed one are empty lines, and the image ends with the last changed band.
class SixelPicture {
 public:
  // A new layout draws everything anew.
  void setLayout(const SixelLayout& layout);
  const SixelPlacement& placement() const { return placement_; }

  // Appends one image with the bands in which `picture` differs from what was sent last
  // (every band after `forget`); nothing when none does. The first image sets the colour
  // registers.
  void draw(const ColorFrame& picture, std::string& out);
  // What the terminal shows is unknown: the next picture is drawn whole.
  void forget() { known_ = false; }
  // The terminal's colour registers were reset.
  void forgetPalette() { paletteSent_ = false; }

 private:
  // The columns of the picture, first and last, that changed in `band`; first > last for none.
  struct Span {
    int first = 0;
    int last = -1;
  };
  Span changedSpan(int band) const;
  void encodeBand(int band, Span span, std::string& out) const;

  SixelLayout layout_;
  SixelPlacement placement_;
  std::vector<std::uint8_t> scaled_;
  std::vector<std::uint8_t> sent_;
  bool known_ = false;
  bool paletteSent_ = false;
};

}  // namespace qa::term
