// Reads the PC screen back out of a screenshot of the window (a binary PPM of its client area):
//   screen_probe SHOT text            the 25 rows, recognised cell by cell from the glyphs
//   screen_probe SHOT fg | bg         the cells' text or background colours, one hex digit each
//   screen_probe SHOT pixel X Y ...   the colour numbers at screen pixels (X, Y), one a line
//   screen_probe SHOT raw X Y ...     the RRGGBB of window pixels (X, Y), for the black bars
//   screen_probe SHOT rows X Y0 Y1 LIT DARK
//                                     for screen pixel column X, where rows Y0 to Y1 are lit
//                                     (colour LIT) and dark (DARK) in turn: the height in window
//                                     rows at which each lit row shows, one a line
// A colour that is none of the 16 prints as "?". Every screen pixel is sampled at the window
// pixel under its middle, so the window must be at least 640x480; the window's smooth scaling
// keeps the colour there only where it enlarges the screen at least twice each way.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/glyphs.h"
#include "console/screen_buffer.h"
#include "console/utf8.h"
#include "frontends/window/letterbox.h"
#include "frontends/window/window_pixels.h"

namespace {

using qa::kCellHeight;
using qa::kCellWidth;

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

bool readPpm(const char* path, Shot& shot) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> shot.width >> shot.height >> maxValue;
  in.get();
  if (!in || magic != "P6" || (maxValue != 255 && maxValue != 65535)) return false;
  // ImageMagick writes 16 bits a channel unless told otherwise; the high byte is the colour.
  const int bytes = maxValue == 255 ? 1 : 2;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (auto& p : shot.rgb) {
    unsigned char c[6];
    in.read(reinterpret_cast<char*>(c), 3 * bytes);
    p = (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[bytes]} << 8) | c[2 * bytes];
  }
  return static_cast<bool>(in);
}

// -1 for a colour outside the palette.
int colorAt(const Shot& shot, int x, int y) {
  const qa::PixelRect r = qa::window::letterbox(shot.width, shot.height);
  int sx = 0;
  int sy = 0;
  qa::window::pictureToDrawable(r, x, y, sx, sy);
  const std::uint32_t p = shot.rgb[static_cast<std::size_t>(sy) * shot.width + sx];
  for (int i = 0; i < 16; ++i) {
    if (qa::kPalette[i] == p) return i;
  }
  return -1;
}

// How far the window pixel (x, y) lies from `dark` towards `lit`: 0 dark, 1 lit.
double litShare(const Shot& shot, int x, int y, std::uint32_t lit, std::uint32_t dark) {
  const std::uint32_t p = shot.rgb[static_cast<std::size_t>(y) * shot.width + x];
  double along = 0;
  double length = 0;
  for (int shift : {16, 8, 0}) {
    const auto d = static_cast<double>((dark >> shift) & 0xFF);
    const double l = static_cast<double>((lit >> shift) & 0xFF) - d;
    along += (static_cast<double>((p >> shift) & 0xFF) - d) * l;
    length += l * l;
  }
  return length > 0 ? along / length : 0;
}

// The lit rows' heights: every window row counts, by its share of light, towards the lit row
// whose middle lies within one screen row of its own; one halfway between counts half.
void printLitRowHeights(const Shot& shot, int x, int y0, int y1, std::uint32_t lit,
                        std::uint32_t dark) {
  const qa::PixelRect r = qa::window::letterbox(shot.width, shot.height);
  int column = 0;
  int ignored = 0;
  qa::window::pictureToDrawable(r, x, 0, column, ignored);
  for (int y = y0; y <= y1; ++y) {
    int middleX = 0, middleY = 0;
    qa::window::pictureToDrawable(r, x, y, middleX, middleY);
    if (litShare(shot, column, middleY, lit, dark) < 0.5) continue;
    double height = 0;
    for (int row = r.y; row < r.y + r.h; ++row) {
      const double at = (row - r.y + 0.5) * qa::kPixelHeight / r.h - 0.5;
      const double apart = std::abs(at - y);
      if (apart > 1) continue;
      height += litShare(shot, column, row, lit, dark) * (apart == 1 ? 0.5 : 1);
    }
    std::printf("%.3f\n", height);
  }
}

struct CellReading {
  int code = -1;
  int fg = -1;
  int bg = -1;
};

// Whether the cell's pixels show `code`: its set pixels in one colour, the others in another.
// A colour the glyph gives no pixel to reads as -1.
bool shows(const std::array<int, kCellWidth * kCellHeight>& px, int code, CellReading& out) {
  const qa::Glyph& g = qa::glyph(static_cast<std::uint8_t>(code));
  int fg = -2;
  int bg = -2;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      int& want = (g[y] & (0x80 >> x)) ? fg : bg;
      const int c = px[y * kCellWidth + x];
      if (c < 0) return false;
      if (want == -2) want = c;
      if (want != c) return false;
    }
  }
  if (fg != -2 && fg == bg) return false;
  out = {code, fg < 0 ? -1 : fg, bg < 0 ? -1 : bg};
  return true;
}

CellReading readCell(const Shot& shot, int row, int col) {
  std::array<int, kCellWidth * kCellHeight> px{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      px[y * kCellWidth + x] =
          colorAt(shot, (col - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
    }
  }
  CellReading reading;
  // Printable ASCII first: a blank cell reads as a space, not as a solid block in its colour.
  for (int code = 32; code < 127; ++code) {
    if (shows(px, code, reading)) return reading;
  }
  for (int code = 0; code < 256; ++code) {
    if ((code < 32 || code >= 127) && shows(px, code, reading)) return reading;
  }
  return {};
}

char hexDigit(int color) { return color < 0 ? '?' : "0123456789ABCDEF"[color]; }

// The colour of each pixel X Y named after the mode, as the screenshot holds it.
int printRaw(const Shot& shot, int argc, char** argv) {
  for (int i = 3; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]);
    const int y = std::atoi(argv[i + 1]);
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 2;
    std::printf("%06X\n", shot.rgb[static_cast<std::size_t>(y) * shot.width + x]);
  }
  return 0;
}

int printRows(const Shot& shot, int argc, char** argv) {
  if (argc != 8) return 2;
  const int lit = std::atoi(argv[6]);
  const int dark = std::atoi(argv[7]);
  if (lit < 0 || lit > 15 || dark < 0 || dark > 15) return 2;
  printLitRowHeights(shot, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                     qa::kPalette[lit], qa::kPalette[dark]);
  return 0;
}

// The palette colour of each pixel X Y named after the mode.
int printPixels(const Shot& shot, int argc, char** argv) {
  for (int i = 3; i + 1 < argc; i += 2) {
    const int c = colorAt(shot, std::atoi(argv[i]), std::atoi(argv[i + 1]));
    std::printf("%s\n", c < 0 ? "?" : std::to_string(c).c_str());
  }
  return 0;
}

// The screen cell by cell: its text, or its foreground or background colours.
void printCells(const Shot& shot, const std::string& what) {
  for (int row = 1; row <= qa::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= qa::kColumns; ++col) {
      const CellReading cell = readCell(shot, row, col);
      if (what == "fg") {
        line += hexDigit(cell.fg);
      } else if (what == "bg") {
        line += hexDigit(cell.bg);
      } else if (cell.code < 0) {
        line += '?';
      } else {
        qa::appendUtf8(line, qa::cp437ToUnicode(static_cast<std::uint8_t>(cell.code)));
      }
    }
    if (what == "text") {
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen_probe SHOT text|fg|bg|pixel X Y ...\n");
    return 2;
  }
  Shot shot;
  if (!readPpm(argv[1], shot) || shot.width < qa::kPixelWidth || shot.height < 480) {
    std::fprintf(stderr, "screen_probe: %s is no binary PPM of at least 640x480\n", argv[1]);
    return 2;
  }
  const std::string what = argv[2];
  if (what == "raw") return printRaw(shot, argc, argv);
  if (what == "rows") return printRows(shot, argc, argv);
  if (what == "pixel") return printPixels(shot, argc, argv);
  printCells(shot, what);
  return 0;
}
