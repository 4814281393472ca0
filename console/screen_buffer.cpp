#include "console/screen_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "console/glyphs.h"

namespace qa {

namespace {

// Pushes the first pixel of each run of open pixels in row y between left and right, for a fill
// to go on from there. The stack grows by doubling and is otherwise written in place: a call per
// push would cost the web page's program a trip through its script for each.
template <typename Open>
void pushOpenRuns(int y, int left, int right, const Open& open,
                  std::vector<std::pair<int, int>>& stack, std::size_t& top) {
  if (y < 0 || y >= kPixelHeight) return;
  bool inRun = false;
  for (int px = left; px <= right; ++px) {
    const bool o = open(px, y);
    if (o && !inRun) {
      if (top == stack.size()) stack.resize(2 * top);
      stack[top++] = {px, y};
    }
    inRun = o;
  }
}

}  // namespace

void paintGlyph(const Cell& cell, int row, int col, ScreenPixels& frame) {
  const Glyph& g = glyph(cell.code);
  std::uint8_t* top = &frame[(row - 1) * kCellHeight * kPixelWidth + (col - 1) * kCellWidth];
  if constexpr (std::endian::native == std::endian::little && kCellWidth == 8) {
    // A glyph row at once: its eight bits spread to eight bytes, the left one first in memory,
    // each picking the foreground or the background colour.
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    const std::uint64_t fg = cell.fg * kEachByte, bg = cell.bg * kEachByte;
    for (int y = 0; y < kCellHeight; ++y) {
      const std::uint64_t lit =
          (((g[y] * std::uint64_t{0x8040201008040201}) & (kEachByte << 7)) >> 7) * 0xFF;
      const std::uint64_t line = (fg & lit) | (bg & ~lit);
      std::memcpy(top + y * kPixelWidth, &line, sizeof line);
    }
  } else {
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint8_t* line = top + y * kPixelWidth;
      for (int x = 0; x < kCellWidth; ++x) line[x] = (g[y] & (0x80 >> x)) ? cell.fg : cell.bg;
    }
  }
}

// Black pixels and blank cells in colour 7 on 0, as clear(0) leaves them.
ScreenBuffer::ScreenBuffer() = default;

const ScreenPixels& ScreenBuffer::pixels() const {
  if (!pixels_) {
    pixels_ = std::make_shared<ScreenPixels>();
    if (blank_ != 0) pixels_->fill(blank_);
  }
  return *pixels_;
}

ScreenPixels& ScreenBuffer::ownPixels() {
  if (pixels_.use_count() > 1) pixels_ = std::make_shared<ScreenPixels>(*pixels_);
  pixels();
  return *pixels_;
}

void ScreenBuffer::setMode(ScreenMode mode) {
  mode_ = mode;
  clear(0);
}

void ScreenBuffer::putChar(int row, int col, std::uint8_t code, std::uint8_t fg, std::uint8_t bg) {
  if (row < 1 || row > kRows || col < 1 || col > kColumns) return;
  Cell& c = cells_[index(row, col)];
  c.code = code;
  c.fg = fg & 15;
  c.bg = bg & 15;
  c.hasText = true;
  c.covered = false;
  if (mode_ == ScreenMode::Graphics) paintGlyph(c, row, col, ownPixels());
  ++version_;
}

void ScreenBuffer::setPixel(int x, int y, std::uint8_t color) {
  if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return;
  paint(ownPixels(), x, y, color);
  ++version_;
}

void ScreenBuffer::paint(ScreenPixels& pixels, int x, int y, std::uint8_t color) {
  pixels[y * kPixelWidth + x] = color & 15;
  Cell& c = cells_[index(y / kCellHeight + 1, x / kCellWidth + 1)];
  if (c.hasText) c.covered = true;
}

void ScreenBuffer::clear(std::uint8_t bg, std::uint8_t fg) {
  // A copy that shares the pixels keeps them; this buffer's are all the background now, and
  // made again when something draws.
  pixels_.reset();
  blank_ = bg & 15;
  cells_.fill(Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15),
                   false, false});
  ++version_;
}

void ScreenBuffer::scrollUp(std::uint8_t bg, std::uint8_t fg) {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(),
            Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15), false,
                 false});
  ++version_;
  // Blank pixels moved up and a row of the same blank under them stay as they are.
  if (!pixels_ && (bg & 15) == blank_) return;
  const int rowPixels = kCellHeight * kPixelWidth;
  ScreenPixels& pixels = ownPixels();
  std::copy(pixels.begin() + rowPixels, pixels.end(), pixels.begin());
  std::fill(pixels.end() - rowPixels, pixels.end(), bg & 15);
}

void ScreenBuffer::line(int x1, int y1, int x2, int y2, std::uint8_t color) {
  // Bresenham, both end points included.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    setPixel(x, y, color);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void ScreenBuffer::box(int x1, int y1, int x2, int y2, std::uint8_t color) {
  line(x1, y1, x2, y1, color);
  line(x2, y1, x2, y2, color);
  line(x2, y2, x1, y2, color);
  line(x1, y2, x1, y1, color);
}

void ScreenBuffer::fill(int x, int y, std::uint8_t fillColor, std::uint8_t border) {
  fillColor &= 15;
  border &= 15;
  if (x < 0 || x >= kPixelWidth || y < 0 || y >= kPixelHeight) return;
  // Scanline fill with an explicit stack, so a full-screen region cannot exhaust the call
  // stack; `seen` keeps a fill colour that equals what is already there from looping.
  std::vector<bool> seen(kPixelWidth * kPixelHeight, false);
  // The pixels as the fill found them: where it paints a copy of its own, it has seen.
  const ScreenPixels& found = pixels();
  auto open = [&](int px, int py) {
    const int i = py * kPixelWidth + px;
    return !seen[i] && found[i] != border;
  };
  std::vector<std::pair<int, int>> stack(64);
  std::size_t top = 0;
  stack[top++] = {x, y};
  ScreenPixels* pixels = nullptr;
  while (top > 0) {
    const auto [sx, sy] = stack[--top];
    if (!open(sx, sy)) continue;
    int left = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    int right = sx;
    while (right < kPixelWidth - 1 && open(right + 1, sy)) ++right;
    if (!pixels) pixels = &ownPixels();
    for (int px = left; px <= right; ++px) {
      seen[sy * kPixelWidth + px] = true;
      paint(*pixels, px, sy, fillColor);
    }
    pushOpenRuns(sy - 1, left, right, open, stack, top);
    pushOpenRuns(sy + 1, left, right, open, stack, top);
  }
  if (pixels) ++version_;
}

}  // namespace qa
