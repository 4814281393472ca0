/*
 * Gathers a terminal's replies about graphics into GraphicsCaps, then judges from them and the
 * window size whether a picture can be drawn. readReply takes one whole reply per call and adds to
 * the same caps, so replies may come in any order. The drawing checks look only at the cell size
 * in caps, so withCellFromWindow or inWindow has to fill it in first when no reply gave it.
 */
#include "frontends/terminal/graphics_caps.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontends/terminal/csi_parameters.h"

namespace qa::term {

namespace {

constexpr int kSixelFeature = 4;
constexpr int kConsoleColors = 16;

// An XTSMGRAPHICS reply: item, status 0 for success, then the values.
void readGraphicsAttribute(const std::vector<int>& n, GraphicsCaps& caps) {
  // A failed query leaves the caps as they were.
  if (n.size() < 3 || n[1] != 0) return;
  if (n[0] == 1) caps.colorRegisters = n[2];
  if (n[0] == 2 && n.size() >= 4) {
    caps.maxWidth = n[2];
    caps.maxHeight = n[3];
  }
}

// A mode report: the mode and 1 set, 2 reset, 3 always set, 4 always reset, 0 unknown.
void readModeReport(const std::vector<int>& n, GraphicsCaps& caps) {
  if (n.size() < 2) return;
  // Folds the five states into three: 1 and 3 become 1 (set), 2 and 4 become 2 (reset), the rest
  // 0.
  const int state = n[1] == 1 || n[1] == 3 ? 1 : n[1] == 2 || n[1] == 4 ? 2 : 0;
  if (n[0] == 80) caps.sixelDisplayMode = state;
  if (n[0] == 1070) caps.privateColorRegisters = state;
}

// A window report: 4 the text area, 6 one cell, height first.
void readWindowReport(const std::vector<int>& n, GraphicsCaps& caps) {
  if (n.size() < 3) return;
  if (n[0] == 4) {
    caps.windowHeight = n[1];
    caps.windowWidth = n[2];
  } else if (n[0] == 6) {
    caps.cellHeight = n[1];
    caps.cellWidth = n[2];
  }
}

}  // namespace

// True only for the device attributes reply, the private one ending in 'c'; other replies,
// understood or not, return false.
bool readReply(std::string_view reply, GraphicsCaps& caps) {
  // The kitty graphics protocol's answer to the query image: APC G i=id ; OK ST.
  if (reply.size() > 3 && reply.substr(0, 3) == "\x1b_G") {
    const std::size_t text = reply.find(';');
    if (text != std::string_view::npos && reply.substr(text + 1, 2) == "OK") {
      caps.kittyGraphics = true;
    }
    return false;
  }
  if (reply.size() < 3 || reply[0] != '\x1b' || reply[1] != '[') return false;
  const char final = reply.back();
  // Stops before the last byte, so the final byte is never read as a parameter: "ESC [?62;4c"
  // yields "?62;4". An intermediate such as '$' lies below 0x30 and ends the run too.
  std::size_t parametersEnd = 2;
  while (parametersEnd + 1 < reply.size() && reply[parametersEnd] >= 0x30 &&
         reply[parametersEnd] <= 0x3F) {
    ++parametersEnd;
  }
  const CsiParameters parameters = readCsiParameters(reply.substr(2, parametersEnd - 2));
  const bool isPrivate = parameters.marker == '?';
  const std::vector<int>& n = parameters.numbers;
  if (isPrivate && final == 'c') {
    // The list holds at least one number even for "ESC [?c", so begin() + 1 stays within it.
    caps.answered = true;
    // The first number is the terminal's class; the features follow.
    caps.sixel = std::find(n.begin() + 1, n.end(), kSixelFeature) != n.end();
    return true;
  }
  if (isPrivate && final == 'S') readGraphicsAttribute(n, caps);
  if (isPrivate && final == 'y' && reply[reply.size() - 2] == '$') readModeReport(n, caps);
  if (!isPrivate && final == 't') readWindowReport(n, caps);
  return false;
}

bool canDrawSixel(const GraphicsCaps& caps) {
  // A register count of 0 does not rule sixel out; 1 to 15 does, being too few for the console's
  // colours.
  return caps.sixel && (caps.colorRegisters == 0 || caps.colorRegisters >= kConsoleColors) &&
         caps.cellWidth > 0 && caps.cellHeight > 0;
}

bool canDrawKitty(const GraphicsCaps& caps) {
  return caps.kittyGraphics && caps.cellWidth > 0 && caps.cellHeight > 0;
}

bool windowOnAScreen(int rows, int cols, int cellWidth, int cellHeight) {
  const auto side = [](int cells, int pixels) {
    // Multiplied in 64 bits, since a reported cell side can be as large as 1,000,000 and 3,000
    // such cells overflow an int.
    return cells > 0 && pixels > 0 &&
           static_cast<std::int64_t>(cells) * pixels <= kLargestWindowSide;
  };
  return side(cols, cellWidth) && side(rows, cellHeight);
}

bool readablePicture(int width, int height) {
  return width >= kSmallestPictureWidth && height >= kSmallestPictureHeight;
}

GraphicsCaps withCellFromWindow(const GraphicsCaps& caps, const WindowSize& window) {
  GraphicsCaps out = caps;
  // Only a fallback: a cell size already reported, or a window that knows its pixels, is left to
  // stand. The division rounds down, so 1000 pixels over 80 columns give 12.
  if (!window.knowsPixels() && caps.cellWidth == 0 && caps.windowWidth > 0 &&
      caps.windowHeight > 0 && window.cols > 0 && window.rows > 0) {
    out.cellWidth = caps.windowWidth / window.cols;
    out.cellHeight = caps.windowHeight / window.rows;
  }
  return out;
}

GraphicsCaps inWindow(const GraphicsCaps& caps, const WindowSize& window) {
  GraphicsCaps out = caps;
  // Unlike withCellFromWindow, this replaces a cell size that is already there.
  if (window.knowsPixels() && window.cols > 0 && window.rows > 0) {
    out.cellWidth = window.pixelWidth / window.cols;
    out.cellHeight = window.pixelHeight / window.rows;
  }
  return out;
}

std::optional<SixelLayout> sixelLayoutFor(const GraphicsCaps& caps, const WindowSize& window) {
  // Tested before placePicture, which thus gets only positive sizes within the limit.
  if (!windowOnAScreen(window.rows, window.cols, caps.cellWidth, caps.cellHeight)) {
    return std::nullopt;
  }
  const SixelLayout layout{caps.cellWidth, caps.cellHeight, window.rows,
                           window.cols,    caps.maxWidth,   caps.maxHeight};
  const SixelPlacement place = placePicture(layout);
  if (!readablePicture(place.width, place.height)) return std::nullopt;
  return layout;
}

}  // namespace qa::term
