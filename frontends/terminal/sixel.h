// Pictures of the console's graphics screen, in sixel or kitty images: the 640x350 picture enlarged
// by the largest whole number that fits the terminal's window (scaled down by area sampling only
// where even 1:1 does not fit) and centred in it, the black around the screen painted around it,
// sent as the bands of six pixel rows that changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/raster.h"

namespace qa::term {

// The terminal's window: its cells, and their size in pixels.
struct SixelLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int rows = 0;
  int cols = 0;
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

// Where the picture stands in the window, in all but its last two rows (a picture there
// scrolls the screen) and in no more than the largest picture the terminal takes: 640x350 enlarged
// by the largest whole number that fits, or scaled down to fit where even 1:1 does not, centred.
SixelPlacement placePicture(const SixelLayout& layout);

// Paints the line-entry cursor's underline, where it is visible, into `picture`.
void drawCursorInto(const CursorMark& cursor, ScreenPixels& picture);

// The picture the terminal shows, sent as images of whole terminal cells, each from the
// cursor placed at its top-left cell. Terminals differ in what an image does to what stands
// under it (xterm paints its pixels over it, mlterm puts the image's cells in place of the
// old ones), and in the colour registers an image starts from (Konsole starts each from its
// own), so each image paints every pixel of its cells, the parts of cells beside the picture
// in the black around the screen, and defines every colour it uses.
// How the images go out: sixel, or the kitty graphics protocol (kitty_image.h).
enum class PictureProtocol { Sixel, Kitty };

class SixelWriter {
 public:
  // `moveTo`: the terminal's sequence that puts the cursor at a cell (rows, columns from 0).
  explicit SixelWriter(std::function<std::string(int row, int col)> moveTo,
                       PictureProtocol protocol = PictureProtocol::Sixel)
      : moveTo_(std::move(moveTo)), protocol_(protocol) {}

  // A new layout draws everything anew.
  void setLayout(const SixelLayout& layout);
  const SixelPlacement& placement() const { return placement_; }

  // Appends, for each run of terminal rows in which `picture` differs from what was sent
  // last (every row after `forget`), the cursor's move and one image of those rows' cells
  // from the first changed column to the last: only the bands (six pixel rows) of the rows
  // that changed go out again. Nothing where nothing changed. Only the picture's rows that
  // changed are scaled anew.
  void draw(const ScreenPixels& picture, std::string& out);
  // What the terminal shows is unknown: the next picture is drawn whole.
  void forget() { known_ = false; }

 private:
  // Columns of the cells' pixels, first and last; first > last for none.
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
  // One of the picture's pixels that a scaled pixel covers along one axis, weighed by how
  // much of it the scaled pixel covers.
  struct Tap {
    int source = 0;
    long weight = 0;
  };
  // One axis of the scaling, worked out once per layout.
  struct Axis {
    Axis() = default;
    Axis(int source, int scaled);
    // For each scaled pixel, the picture's pixels it covers.
    std::vector<std::vector<Tap>> taps;
    // For each of the picture's pixels, the first and last scaled pixel that covers it.
    std::vector<int> firstReader;
    std::vector<int> lastReader;
    // Every scaled pixel covers one of the picture's: a whole-number enlargement (or 1:1).
    bool whole = true;
  };

  // Scales the picture's rows that differ from the last picture into the cells' pixels, and
  // marks the terminal rows whose pixels changed.
  void scaleChanged(const ScreenPixels& picture);
  // Scales the picture's row `y` of the scaled picture from `source_`.
  void scaleRow(int y);
  // The pixels of the cells' row `row` (from the first cell row) that changed.
  Span changedSpan(int row) const;
  void encodeImage(const Cells& cells, std::string& out) const;
  void encodeKittyImage(const Cells& cells, std::string& out) const;
  // One band of an image: `rows` pixel rows from the cells' pixel row `top`, `width` pixels
  // from pixel `left`.
  void encodeBand(int left, int top, int width, int rows, std::string& out) const;

  std::function<std::string(int row, int col)> moveTo_;
  PictureProtocol protocol_;
  // Kitty images sent since the terminal's were all removed: each stays in its memory, under
  // the ones sent after it, until they are.
  int kittyImages_ = 0;
  SixelLayout layout_;
  SixelPlacement placement_;
  // The terminal cells the images cover (the window but its last two rows, no larger than the
  // largest picture, around the picture), and their pixels: the scaled picture with the black
  // around it, and as the terminal was last sent them.
  Cells area_;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> sent_;
  Axis across_;
  Axis down_;
  // The picture last scaled (`pixels_` shows it where `scaled_`), and which of the area's
  // rows of cells changed since they were last sent.
  ScreenPixels source_{};
  bool scaled_ = false;
  std::vector<bool> rowChanged_;
  std::vector<bool> rowToScale_;
  bool known_ = false;
};

}  // namespace qa::term
