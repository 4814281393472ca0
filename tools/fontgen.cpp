// Turns a PSF1 console font with 14-row glyphs into the C++ table behind qa::glyph(), indexed
// by CP437 code.
//
//   fontgen <font.psf> <glyph_data.cpp>
//
// Each code takes the font's glyph for the code's Unicode character. The Linux VGA fonts fold
// a few PC characters into others (the double box lines into single ones, the solid triangles
// into arrows) or lack them; those are drawn here so that every one of the 256 codes shows its
// own PC shape, and the frames of the screens join up.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/box_arms.h"
#include "console/cp437.h"

namespace {

using qa::BoxArms;

constexpr int kRows = 14;
using Bitmap = std::array<std::uint8_t, kRows>;

struct Font {
  std::vector<Bitmap> glyphs;
  std::map<char32_t, int> glyphOf;  // first glyph whose Unicode list holds the character
  bool hasTable = false;
};

Font readPsf1(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the file");
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
    throw std::runtime_error("gzip-compressed; decompress it first");
  }
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    throw std::runtime_error("not a PSF version 1 font (no 36 04 at the start)");
  }
  const int mode = data[2];
  const int charSize = data[3];
  if (charSize != kRows) {
    throw std::runtime_error("its glyphs have " + std::to_string(charSize) + " rows, not " +
                             std::to_string(kRows));
  }
  const std::size_t count = (mode & 0x01) ? 512 : 256;
  const std::size_t tableStart = 4 + count * kRows;
  if (data.size() < tableStart) throw std::runtime_error("the glyphs are cut short");

  Font font;
  font.glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g) {
    for (int r = 0; r < kRows; ++r) font.glyphs[g][r] = data[4 + g * kRows + r];
  }
  font.hasTable = (mode & 0x02) != 0;
  if (!font.hasTable) return font;

  // Per glyph: single code points, then optional 0xFFFE-led sequences, then 0xFFFF. Sequences
  // (combining forms) mean nothing to a PC cell and are skipped.
  std::size_t glyph = 0;
  bool inSequence = false;
  for (std::size_t i = tableStart; i + 1 < data.size() && glyph < count; i += 2) {
    const unsigned value = data[i] | (data[i + 1] << 8);
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      font.glyphOf.emplace(static_cast<char32_t>(value), static_cast<int>(glyph));
    }
  }
  if (glyph < count) throw std::runtime_error("its Unicode table is cut short");
  return font;
}

// Line positions of the VGA font: a single vertical line is two pixels wide in columns 3-4, a
// double one two such lines in columns 2-3 and 5-6; a single horizontal line is row 7, a double
// one rows 6 and 8.
constexpr int kSingleCol = 3;  // and 4
constexpr int kLeftCol = 2;    // and 3
constexpr int kRightCol = 5;   // and 6
constexpr int kSingleRow = 7;
constexpr int kTopRow = 6;
constexpr int kBottomRow = 8;
constexpr int kLastCol = 7;
constexpr int kLastRow = kRows - 1;

struct Canvas {
  Bitmap bits{};
  void dot(int x, int y) { bits[y] |= static_cast<std::uint8_t>(0x80 >> x); }
  // A two-pixel-wide vertical line from column `x`, rows y1..y2.
  void vertical(int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) {
      dot(x, y);
      dot(x + 1, y);
    }
  }
  void horizontal(int y, int x1, int x2) {
    for (int x = x1; x <= x2; ++x) dot(x, y);
  }
};

// The box-drawing characters are drawn from their arms, one rule for all, so that every join
// is exact.

// Single lines only: each arm runs from its edge across the centre line.
void drawSingleLines(Canvas& c, const BoxArms& a) {
  if (a.up) c.vertical(kSingleCol, 0, kSingleRow);
  if (a.down) c.vertical(kSingleCol, kSingleRow, kLastRow);
  if (a.left) c.horizontal(kSingleRow, 0, kSingleCol + 1);
  if (a.right) c.horizontal(kSingleRow, kSingleCol, kLastCol);
}

// A single vertical meeting double horizontals: it stops at the nearer line when the
// horizontals pass straight through, else it reaches the farther one.
void drawSingleAcrossDouble(Canvas& c, const BoxArms& a) {
  const bool through = a.left != 0 && a.right != 0;
  for (int row : {kTopRow, kBottomRow}) {
    if (a.left) c.horizontal(row, 0, kSingleCol + 1);
    if (a.right) c.horizontal(row, kSingleCol, kLastCol);
  }
  if (a.up && a.down) {
    c.vertical(kSingleCol, 0, kLastRow);
  } else if (a.up) {
    c.vertical(kSingleCol, 0, through ? kTopRow : kBottomRow);
  } else if (a.down) {
    c.vertical(kSingleCol, through ? kBottomRow : kTopRow, kLastRow);
  }
}

// Double verticals meeting a single horizontal: the same rule turned on its side.
void drawDoubleAcrossSingle(Canvas& c, const BoxArms& a) {
  for (int col : {kLeftCol, kRightCol}) {
    if (a.up) c.vertical(col, 0, kSingleRow);
    if (a.down) c.vertical(col, kSingleRow, kLastRow);
  }
  const bool upright = a.up != 0 && a.down != 0;
  if (a.left && a.right) {
    c.horizontal(kSingleRow, 0, kLastCol);
  } else if (a.left) {
    c.horizontal(kSingleRow, 0, upright ? kLeftCol + 1 : kRightCol + 1);
  } else if (a.right) {
    c.horizontal(kSingleRow, upright ? kRightCol : kLeftCol, kLastCol);
  }
}

// One corner of a cell with double lines both ways. A corner between two arms gets an elbow of
// its nearer lines; a corner beside one arm carries that arm's nearer line on to the farther
// line of the other direction.
void drawDoubleCorner(Canvas& c, const BoxArms& a, bool upper, bool leftSide) {
  const bool vArm = (upper ? a.up : a.down) != 0;
  const bool hArm = (leftSide ? a.left : a.right) != 0;
  const int col = leftSide ? kLeftCol : kRightCol;
  const int row = upper ? kTopRow : kBottomRow;
  const int vEnd = upper ? 0 : kLastRow;
  const int hEnd = leftSide ? 0 : kLastCol;
  auto vLine = [&](int toRow) { c.vertical(col, std::min(vEnd, toRow), std::max(vEnd, toRow)); };
  auto hLine = [&](int toCol) {
    const int inner = leftSide ? toCol + 1 : toCol;
    c.horizontal(row, std::min(hEnd, inner), std::max(hEnd, inner));
  };
  if (vArm && hArm) {
    vLine(row);
    hLine(col);
  } else if (vArm) {
    vLine(upper ? kBottomRow : kTopRow);
  } else if (hArm) {
    hLine(leftSide ? kRightCol : kLeftCol);
  }
}

Bitmap drawBox(const BoxArms& a) {
  Canvas c;
  const bool doubleVertical = (a.up ? a.up : a.down) == 2;
  const bool doubleHorizontal = (a.left ? a.left : a.right) == 2;
  if (!doubleVertical && !doubleHorizontal) {
    drawSingleLines(c, a);
  } else if (!doubleVertical) {
    drawSingleAcrossDouble(c, a);
  } else if (!doubleHorizontal) {
    drawDoubleAcrossSingle(c, a);
  } else {
    for (bool upper : {true, false}) {
      for (bool leftSide : {true, false}) drawDoubleCorner(c, a, upper, leftSide);
    }
  }
  return c.bits;
}

// PC characters that the VGA console fonts lack, or fold into another character's glyph.
struct DrawnGlyph {
  int code;
  std::array<const char*, kRows> rows;
};
const std::array<DrawnGlyph, 11> kDrawn = {{
    {16,
     {"........", "........", "#.......", "##......", "####....", "#####...", "#######.",
      "#####...", "####....", "##......", "#.......", "........", "........", "........"}},
    {17,
     {"........", "........", "......#.", ".....##.", "...####.", "..#####.", "#######.",
      "..#####.", "...####.", ".....##.", "......#.", "........", "........", "........"}},
    {20,
     {"........", "........", ".#######", "##.##.##", "##.##.##", "##.##.##", ".####.##",
      "...##.##", "...##.##", "...##.##", "...##.##", "........", "........", "........"}},
    {30,
     {"........", "........", "........", "........", "...#....", "..###...", "..###...",
      ".#####..", ".#####..", "#######.", "#######.", "........", "........", "........"}},
    {31,
     {"........", "........", "........", "........", "#######.", "#######.", ".#####..",
      ".#####..", "..###...", "..###...", "...#....", "........", "........", "........"}},
    {158,
     {"........", "........", "#####...", "##..##..", "##..##..", "#####.#.", "##...###",
      "##....#.", "##....#.", "##....#.", "##.....#", "........", "........", "........"}},
    {169,
     {"........", "........", "........", "........", "........", "........", "........",
      "#######.", "##......", "##......", "##......", "........", "........", "........"}},
    {236,
     {"........", "........", "........", "........", "........", ".##..##.", "#..##..#",
      "#..##..#", ".##..##.", "........", "........", "........", "........", "........"}},
    {239,
     {"........", "........", "........", "..###...", ".##.##..", "##...##.", "##...##.",
      "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........"}},
    {240,
     {"........", "........", "........", ".######.", "........", "........", ".######.",
      "........", "........", ".######.", "........", "........", "........", "........"}},
    {252,
     {"........", "##.##...", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........",
      "........", "........", "........", "........", "........", "........", "........"}},
}};

Bitmap fromArt(const std::array<const char*, kRows>& rows) {
  Bitmap bits{};
  for (int r = 0; r < kRows; ++r) {
    for (int x = 0; x < 8; ++x) {
      if (rows[r][x] == '#') bits[r] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return bits;
}

bool isBlank(const Bitmap& b) {
  for (auto row : b) {
    if (row) return false;
  }
  return true;
}

bool blankByNature(int code) { return code == 0 || code == 32 || code == 255; }

// A small hollow box, for a character nothing else can show.
Bitmap hollowBox() {
  Bitmap b{};
  b[3] = b[10] = 0x7E;
  for (int r = 4; r < 10; ++r) b[r] = 0x42;
  return b;
}

std::string codeList(const std::vector<int>& codes) {
  if (codes.empty()) return "none";
  std::string out;
  for (int code : codes) {
    if (!out.empty()) out += ' ';
    out += std::to_string(code);
  }
  return out;
}

// Tells which codes the table cannot tell apart, and which show a substitute.
void reportStandIns(const std::array<Bitmap, 256>& table, const std::vector<int>& substituted) {
  std::map<Bitmap, std::vector<int>> shown;
  for (int code = 0; code < 256; ++code) {
    if (!blankByNature(code)) shown[table[code]].push_back(code);
  }
  std::vector<int> folded;
  for (const auto& [bits, codes] : shown) {
    if (codes.size() > 1) folded.insert(folded.end(), codes.begin(), codes.end());
  }
  std::fprintf(stderr, "fontgen: codes sharing a glyph with another code: %s\n",
               codeList(folded).c_str());
  std::fprintf(stderr, "fontgen: codes shown by a substitute glyph: %s\n",
               codeList(substituted).c_str());
}

std::array<Bitmap, 256> buildTable(const Font& font) {
  auto fontGlyph = [&](char32_t ch) -> const Bitmap* {
    const auto it = font.glyphOf.find(ch);
    return it == font.glyphOf.end() ? nullptr : &font.glyphs[it->second];
  };
  std::array<const Bitmap*, 256> fromFont{};
  std::map<Bitmap, int> users;  // how many codes the font would give each bitmap
  for (int code = 0; code < 256; ++code) {
    fromFont[code] = font.hasTable ? fontGlyph(qa::cp437ToUnicode(static_cast<std::uint8_t>(code)))
                                   : &font.glyphs[code];  // no table: the glyphs stand in PC order
    if (fromFont[code] && !blankByNature(code)) ++users[*fromFont[code]];
  }
  std::map<int, Bitmap> drawn;
  for (const auto& d : kDrawn) drawn[d.code] = fromArt(d.rows);
  const Bitmap* replacement = fontGlyph(U'\uFFFD');

  std::array<Bitmap, 256> table{};
  std::vector<int> substituted;
  for (int code = 0; code < 256; ++code) {
    const Bitmap* own = fromFont[code];
    const bool usable = own != nullptr && !isBlank(*own);
    if (qa::isBoxCode(code)) {
      table[code] = drawBox(qa::armsOf(code));
    } else if (blankByNature(code)) {
      table[code] = Bitmap{};
    } else if (usable && (users[*own] == 1 || !drawn.contains(code))) {
      table[code] = *own;
    } else if (drawn.contains(code)) {
      table[code] = drawn[code];
    } else {
      table[code] = replacement && !isBlank(*replacement) ? *replacement : hollowBox();
      substituted.push_back(code);
    }
  }
  reportStandIns(table, substituted);
  return table;
}

std::string hex(std::uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

std::string generate(const std::array<Bitmap, 256>& table, const std::string& fontPath) {
  std::ostringstream out;
  out << "// Generated by fontgen from " << fontPath << ". Do not edit.\n"
      << "#include \"console/glyphs.h\"\n\n"
      << "namespace qa {\n\nnamespace {\n\n"
      << "constexpr std::array<Glyph, 256> kGlyphs = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    for (int r = 0; r < kRows; ++r) out << (r ? ", " : "") << hex(table[code][r]);
    char unicode[16];
    std::snprintf(unicode, sizeof unicode, "U+%04X",
                  static_cast<unsigned>(qa::cp437ToUnicode(static_cast<std::uint8_t>(code))));
    out << "}},  // " << code << " " << unicode << "\n";
  }
  out << "}};\n\n}  // namespace\n\n"
      << "const Glyph& glyph(std::uint8_t code) { return kGlyphs[code]; }\n\n"
      << "}  // namespace qa\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen <font.psf> <output.cpp>\n");
    return 2;
  }
  const std::string fontPath = argv[1];
  const std::string outPath = argv[2];
  Font font;
  try {
    font = readPsf1(fontPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s: %s\n", fontPath.c_str(), e.what());
    return 1;
  }
  if (!font.hasTable) {
    std::fprintf(stderr, "fontgen: %s has no Unicode table; taking its glyphs in PC order\n",
                 fontPath.c_str());
  }
  const std::string text = generate(buildTable(font), fontPath);
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}
