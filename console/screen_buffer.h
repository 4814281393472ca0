// The PC screen as plain data: the mode, 80x25 text cells and a 640x350 framebuffer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qa {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kPixelWidth = 640;
constexpr int kPixelHeight = 350;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

enum class ScreenMode { Text, Graphics };

// One attribute colour per pixel, row by row from the top left: the graphics screen's
// framebuffer, and the picture a monitor shows of either screen.
using ScreenPixels = std::array<std::uint8_t, kPixelWidth * kPixelHeight>;

// One text cell. On the graphics screen `code`, `fg` and `bg` remember the character printed
// there last; `hasText` says whether anything was printed since the last clear, and `covered`
// whether pixels drawn after that print changed the cell.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool hasText = false;
  bool covered = false;
  bool operator==(const Cell&) const = default;
};

// Paints the 8x14 glyph of `cell` in its colours over the cell at `row`, `col` of `frame`.
void paintGlyph(const Cell& cell, int row, int col, ScreenPixels& frame);

class ScreenBuffer {
 public:
  ScreenBuffer();

  ScreenMode mode() const { return mode_; }
  // Switching the mode clears cells and pixels to black, as a mode change on a PC does.
  void setMode(ScreenMode mode);

  // Rows and columns count from 1, as the program counts them.
  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // Writes one character; on the graphics screen it also paints the whole 8x14 cell.
  void putChar(int row, int col, std::uint8_t code, std::uint8_t fg, std::uint8_t bg);

  std::uint8_t pixel(int x, int y) const {
    return pixels_ ? (*pixels_)[y * kPixelWidth + x] : blank_;
  }
  // Points outside the screen are clipped.
  void setPixel(int x, int y, std::uint8_t color);

  // Every cell and pixel to the background colour; blank cells keep `fg` as their colour.
  void clear(std::uint8_t bg, std::uint8_t fg = 7);
  // Moves every row up one (cells and pixels) and blanks the bottom row in `bg`.
  void scrollUp(std::uint8_t bg, std::uint8_t fg = 7);

  void line(int x1, int y1, int x2, int y2, std::uint8_t color);
  void box(int x1, int y1, int x2, int y2, std::uint8_t color);
  // Paints the region connected to (x, y) that is bounded by pixels of `border`.
  void fill(int x, int y, std::uint8_t fillColor, std::uint8_t border);

  const ScreenPixels& pixels() const;
  const std::array<Cell, kColumns * kRows>& cells() const { return cells_; }

  // Grows with every change, so a front-end can tell that nothing changed since it last looked.
  std::uint64_t version() const { return version_; }

 private:
  static int index(int row, int col) { return (row - 1) * kColumns + (col - 1); }

  ScreenMode mode_ = ScreenMode::Text;
  std::array<Cell, kColumns * kRows> cells_{};
  // The pixels to change, first made this buffer's own if a copy still shares them.
  ScreenPixels& ownPixels();
  // Sets a pixel of `pixels` (this buffer's own) that lies on the screen, and marks a cell
  // with text that it covers.
  void paint(ScreenPixels& pixels, int x, int y, std::uint8_t color);

  // Copies of a buffer share its pixels until one of them draws, so keeping a picture of a
  // text screen, whose pixels rarely change, costs its cells only. None at all while every
  // pixel is `blank_`, as a clear leaves them, until something draws or asks for them: a text
  // screen shown as characters never pays for its pixels, nor a start for the first picture's.
  mutable std::shared_ptr<ScreenPixels> pixels_;
  std::uint8_t blank_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace qa
