#include "console/presenter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qa {

namespace {

constexpr int kCells = kColumns * kRows;

// The first and last pixel of a row that differ from the picture's (all of it when everything
// is painted anew).
std::pair<int, int> changedSpan(const std::uint8_t* now, const std::uint8_t* shown, bool all) {
  // Unless `all` is set, the rows must differ somewhere, or the loops below run past their ends;
  // takeGraphics skips equal rows first.
  int first = 0, last = kPixelWidth - 1;
  if (!all) {
    while (now[first] == shown[first]) ++first;
    while (now[last] == shown[last]) --last;
  }
  return {first, last};
}

}  // namespace

// Left unwritten: the first picture, all damage, paints every pixel before anyone reads one.
// That picture names every cell, so the room for them is taken once.
Presenter::Presenter() : screenPixels_(new ScreenPixels) { damage_.cells.reserve(kCells); }

const ScreenPixels& Presenter::screenPixels() const {
  paintText();
  return *screenPixels_;
}

void Presenter::paintText() const {
  if (!anyUnpainted_) return;
  for (int i = 0; i < kCells; ++i) {
    if (!unpainted_[i]) continue;
    paintGlyph(cells_[i], i / kColumns + 1, i % kColumns + 1, *screenPixels_);
    unpainted_[i] = false;
  }
  anyUnpainted_ = false;
}

const Damage& Presenter::present(const ScreenBuffer& screen, const CursorView& cursor) {
  // Everything anew but the room for the cells, which each picture fills again.
  std::vector<int> cells = std::move(damage_.cells);
  cells.clear();
  damage_ = Damage{};
  damage_.cells = std::move(cells);
  // A new mode paints every pixel anew even where a cell reads the same.
  const bool all = !known_ || screen.mode() != mode_;
  if (screen.mode() == ScreenMode::Text) {
    takeText(screen, all);
  } else {
    takeGraphics(screen, all);
  }
  mode_ = screen.mode();
  cells_ = screen.cells();

  const CursorMark mark = markCursor(screen, cursor, *screenPixels_);
  if (all || !(mark == cursor_)) {
    damage_.cursorChanged = true;
    if (known_ && cursor_.visible) damage_.cursorArea = cursor_.area;
    if (mark.visible) damage_.cursorArea = unite(damage_.cursorArea, mark.area);
  }
  cursor_ = mark;
  known_ = true;
  return damage_;
}

void Presenter::takeText(const ScreenBuffer& screen, bool all) {
  const auto& cells = screen.cells();
  for (int i = 0; i < kCells; ++i) {
    if (!all && cells[i] == cells_[i]) continue;
    const int row = i / kColumns + 1, col = i % kColumns + 1;
    unpainted_[i] = true;
    anyUnpainted_ = true;
    damage_.cells.push_back(i);
    damage_.area = unite(damage_.area, cellArea(row, col));
  }
}

void Presenter::takeGraphics(const ScreenBuffer& screen, bool all) {
  // The pixels are told apart from the picture as it was shown.
  paintText();
  const auto& cells = screen.cells();
  std::array<bool, kCells> changed{};
  for (int i = 0; i < kCells; ++i) changed[i] = all || cells[i] != cells_[i];
  int left = kPixelWidth, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < kPixelHeight; ++y) {
    const std::uint8_t* now = &screen.pixels()[y * kPixelWidth];
    std::uint8_t* shown = &(*screenPixels_)[y * kPixelWidth];
    if (!all && std::memcmp(now, shown, kPixelWidth) == 0) continue;
    const auto [first, last] = changedSpan(now, shown, all);
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
    for (int col = first / kCellWidth; col <= last / kCellWidth; ++col) {
      const int x = col * kCellWidth;
      if (all || std::memcmp(now + x, shown + x, kCellWidth) != 0) {
        changed[(y / kCellHeight) * kColumns + col] = true;
      }
    }
    std::memcpy(shown, now, kPixelWidth);
  }
  if (top >= 0) damage_.area = {left, top, right - left + 1, bottom - top + 1};
  for (int i = 0; i < kCells; ++i) {
    if (changed[i]) damage_.cells.push_back(i);
  }
}

}  // namespace qa
