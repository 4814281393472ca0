/*
 * Checks the way from a character code to what is seen: code page 437 to Unicode and back, the 8
 * by 14 glyphs, their painting into a pixel frame, and the text and colour dumps of a screen.
 * Small helpers reduce a glyph to counts or edge patterns, so most glyph tests compare shapes and
 * relations; only the last one pins exact bitmaps. In a glyph row the highest bit is the leftmost
 * pixel, and rows run from 0 at the top to 13.
 */
#include "console/glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <string>

#include "console/box_arms.h"
#include "console/cp437.h"
#include "console/screen_buffer.h"
#include "console/screen_text.h"

namespace qa {
namespace {

TEST(Cp437, EveryCodeComesBackFromItsCharacter) {
  // Starts at 1 because codes 0 and 32 both give a space and the way back can name only one of
  // them. A character listed twice in the table would fail here for one of its codes.
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(unicodeToCp437(ch), code)
        << "code " << code << " U+" << std::hex << static_cast<unsigned>(ch);
  }
}

TEST(Cp437, BlanksAndTheirCodes) {
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(cp437ToUnicode(32), U' ');
  EXPECT_EQ(unicodeToCp437(U' '), 32);
  // The no-break space differs from U' ', which lets 255 survive the round trip.
  EXPECT_EQ(cp437ToUnicode(255), U'\u00A0');
}

TEST(Cp437, KnownCharacters) {
  struct Case {
    int code;
    char32_t ch;
  };
  // Fixed pairs are needed beside the round trip, which would also pass with two table entries
  // swapped.
  constexpr Case kCases[] = {
      {1, U'\u263A'},   {16, U'\u25BA'},  {24, U'\u2191'},  {30, U'\u25B2'},  {65, U'A'},
      {127, U'\u2302'}, {128, U'\u00C7'}, {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'},
      {182, U'\u2562'}, {186, U'\u2551'}, {196, U'\u2500'}, {199, U'\u255F'}, {201, U'\u2554'},
      {205, U'\u2550'}, {227, U'\u03C0'}, {246, U'\u00F7'}, {249, U'\u2219'}, {250, U'\u00B7'},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.ch) << "code " << c.code;
    EXPECT_EQ(unicodeToCp437(c.ch), c.code) << "code " << c.code;
  }
}

TEST(Cp437, CharactersThePcLacks) {
  // U+0007 is refused although code 7 exists, since that code stands for a picture and not for the
  // control character. The result must stay an int: cut to a byte, -1 would become 255, a valid
  // code.
  for (char32_t ch : {U'\u20AC', U'\u00C0', U'\u4E00', U'\u0007', U'\U0010FFFF'}) {
    EXPECT_EQ(unicodeToCp437(ch), -1) << "U+" << std::hex << static_cast<unsigned>(ch);
  }
}

int litPixels(const Glyph& g) {
  int n = 0;
  for (auto row : g) n += std::popcount(row);
  return n;
}

// One bit per row, top row first: the pixels of column `x` (0 = leftmost).
unsigned column(const Glyph& g, int x) {
  // Row 0 ends up in bit 13 and row 13 in bit 0. Column 7 of glyph 201 is lit in rows 6 and 8
  // only, which gives 0x80 + 0x20 = 0xA0.
  unsigned bits = 0;
  for (auto row : g) bits = (bits << 1) | ((row >> (7 - x)) & 1);
  return bits;
}

bool blankByNature(int code) { return code == 0 || code == 32 || code == 255; }

TEST(Glyph, OnlyTheBlanksAreBlankAndNoTwoCodesShareAGlyph) {
  std::set<Glyph> seen;
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    if (blankByNature(code)) {
      EXPECT_EQ(litPixels(g), 0) << "code " << code;
    } else {
      EXPECT_GT(litPixels(g), 0) << "code " << code;
      // Only non-blank glyphs enter the set, as the three blanks are equal to each other; insert
      // reports false for a glyph already there.
      EXPECT_TRUE(seen.insert(g).second) << "code " << code << " repeats an earlier glyph";
    }
  }
}

// Every code in its own colours, painted over a frame of another colour: each glyph pixel
// takes the foreground where its bit is set and the background elsewhere, and nothing beside
// the cells changes.
TEST(Glyph, PaintedCellsShowEachBitInTheirColoursAndNothingElse) {
  // Lies above 15, the highest colour cellOf gives, so a painted pixel can't pass for an untouched
  // one.
  constexpr std::uint8_t kUntouched = 0xEE;
  auto frame = std::make_unique<ScreenPixels>();
  frame->fill(kUntouched);
  // The low four bits choose the foreground and the high four the background, so no two codes
  // share a colour pair. Code 65 gets foreground 1 and background 4 + 5 = 9.
  const auto cellOf = [](int code) {
    return Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code % 16),
                static_cast<std::uint8_t>((code / 16 + 5) % 16)};
  };
  // Codes 0 to 255 fill rows 2 to 5 (counted from 1) and a little of row 6.
  for (int code = 0; code < 256; ++code) {
    // Rows and columns count from 1. Code 80 goes to row 3, column 1, and code 255 to row 5,
    // column 16, which leaves row 1 and the rest of the frame to show stray writes.
    paintGlyph(cellOf(code), code / kColumns + 2, code % kColumns + 1, *frame);
  }
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      // Undoes the placement above: pixel (520, 14) gives (1 - 1) * 80 + 65 = 65. In the top cell
      // row the result is negative, so the test on y must come before code is used for a cell.
      const int code = (y / kCellHeight - 1) * kColumns + x / kCellWidth;
      const std::uint8_t shown = (*frame)[y * kPixelWidth + x];
      if (y < kCellHeight || code >= 256) {
        // ASSERT stops at the first wrong pixel; EXPECT could print a message for each pixel of
        // the frame.
        ASSERT_EQ(shown, kUntouched) << x << "," << y;
        continue;
      }
      const Cell cell = cellOf(code);
      const bool lit = (glyph(cell.code)[y % kCellHeight] & (0x80 >> (x % kCellWidth))) != 0;
      ASSERT_EQ(shown, lit ? cell.fg : cell.bg) << "code " << code << " at " << x << "," << y;
    }
  }
}

TEST(Glyph, ShapesThatGiveAWrongTableAway) {
  for (auto row : glyph(219)) EXPECT_EQ(row, 0xFF);
  EXPECT_NE(glyph('A'), glyph('B'));
  // The shades darken from 176 to 178.
  EXPECT_LT(litPixels(glyph(176)), litPixels(glyph(177)));
  EXPECT_LT(litPixels(glyph(177)), litPixels(glyph(178)));
  // Half blocks: 223 lights the top rows only, 220 the bottom rows only.
  EXPECT_NE(glyph(223)[0], 0);
  // Index 13 is the bottom row of a glyph.
  EXPECT_EQ(glyph(223)[13], 0);
  EXPECT_EQ(glyph(220)[0], 0);
  EXPECT_NE(glyph(220)[13], 0);
}

TEST(Glyph, LinesOfTheFrames) {
  // Besides counting, this fails on a row that is neither full nor empty, so a horizontal line
  // must reach both side edges to join its neighbours.
  auto fullRows = [](const Glyph& g) {
    int full = 0;
    for (auto row : g) {
      if (row == 0xFF)
        ++full;
      else
        EXPECT_EQ(row, 0);
    }
    return full;
  };
  EXPECT_EQ(fullRows(glyph(196)), 1);
  EXPECT_EQ(fullRows(glyph(205)), 2);
  // 179 and 186 repeat one row top to bottom: one stroke, and two strokes with a gap.
  for (int code : {179, 186}) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    for (auto row : g) EXPECT_EQ(row, g[0]) << "code " << code;
  }
  // Keeps only the leftmost pixel of each run and counts those: 0x36 & ~0x1B = 0x24, two strokes.
  // The template argument is needed because the operators promote to int, which std::popcount does
  // not accept.
  auto strokes = [](std::uint8_t row) { return std::popcount<std::uint8_t>(row & ~(row >> 1)); };
  EXPECT_EQ(strokes(glyph(179)[0]), 1);
  EXPECT_EQ(strokes(glyph(186)[0]), 2);
}

// Runs of lit pixels along one edge of a glyph: one for a single line, two for a double one.
int strokes(unsigned bits) { return std::popcount(bits & ~(bits >> 1)); }

// Every box-drawing glyph's lines leave its cell through the edges its arms name, single or
// double, and through no other: the font and the terminal's choice of character read one table.
TEST(Glyph, BoxLinesLeaveThroughTheirArms) {
  for (const BoxCharacter& box : kBoxCharacters) {
    const Glyph& g = glyph(box.code);
    // Edges go in the order up, down, left, right. For 201 the top row and left column are empty
    // (0), the bottom row 0x36 and the right column 0xA0 have two runs each, so the arms are 0, 2,
    // 0, 2.
    const BoxArms seen{strokes(g[0]), strokes(g[13]), strokes(column(g, 0)), strokes(column(g, 7))};
    EXPECT_EQ(seen, box.arms) << "code " << int(box.code) << " leaves up " << seen.up << " down "
                              << seen.down << " left " << seen.left << " right " << seen.right;
    // The lookup can return one code per set of arms, so a second character with the same arms
    // fails here.
    EXPECT_EQ(codeWithArms(box.arms), box.code) << "two codes with the arms of " << int(box.code);
  }
}

// Characters that stand side by side or one above the other in the frames must meet pixel
// for pixel, and a frame's corners show nothing outside the box.
TEST(Glyph, FramePiecesJoin) {
  struct Pair {
    int first, second;
  };
  constexpr Pair kSideBySide[] = {
      {201, 205}, {205, 205}, {205, 187}, {200, 205}, {205, 188}, {199, 196},
      {196, 196}, {196, 182}, {218, 196}, {196, 191}, {192, 196}, {196, 217},
  };
  const auto glyphOf = [](int code) -> const Glyph& {
    return glyph(static_cast<std::uint8_t>(code));
  };
  for (const Pair& p : kSideBySide) {
    // Compares the touching columns over the full height, not just the number of strokes, so lines
    // one row apart fail.
    EXPECT_EQ(column(glyphOf(p.first), 7), column(glyphOf(p.second), 0))
        << p.first << " beside " << p.second;
    // Two empty edges would be equal too; this makes sure that a line really crosses the border.
    EXPECT_NE(column(glyphOf(p.first), 7), 0u) << p.first << " beside " << p.second;
  }
  constexpr Pair kStacked[] = {
      {201, 186}, {186, 186}, {186, 200}, {187, 186}, {186, 188}, {186, 199},
      {199, 186}, {186, 182}, {182, 186}, {218, 179}, {179, 192}, {191, 179},
  };
  for (const Pair& p : kStacked) {
    // The bottom row of the upper glyph must equal the top row of the lower one, as with 186 above
    // 199, both 0x36.
    EXPECT_EQ(glyphOf(p.first)[13], glyphOf(p.second)[0]) << p.first << " above " << p.second;
    EXPECT_NE(glyphOf(p.first)[13], 0) << p.first << " above " << p.second;
  }
  // A true flag marks a side that faces away from the line or box and must be empty; a false one
  // leaves that side unchecked. The top left corner 201 has top and left set.
  struct Outside {
    int code;
    bool top, bottom, left, right;
  };
  constexpr Outside kOutside[] = {
      {201, true, false, true, false}, {187, true, false, false, true},
      {200, false, true, true, false}, {188, false, true, false, true},
      {205, true, true, false, false}, {186, false, false, true, true},
  };
  for (const Outside& o : kOutside) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(o.code));
    if (o.top) {
      EXPECT_EQ(g[0], 0) << o.code;
    }
    if (o.bottom) {
      EXPECT_EQ(g[13], 0) << o.code;
    }
    if (o.left) {
      EXPECT_EQ(column(g, 0), 0u) << o.code;
    }
    if (o.right) {
      EXPECT_EQ(column(g, 7), 0u) << o.code;
    }
  }
}

// The pieces of the double frames with their single dividers, as the learner sees them.
TEST(Glyph, FramePiecesLookLikeThePc) {
  constexpr int kCodes[] = {201, 205, 187, 186, 199, 196, 182, 200, 188};
  std::string art;
  // Rows form the outer loop because a text line runs across the glyphs: 9 pieces of 8 pixels and
  // 8 gaps make 80 characters.
  for (int row = 0; row < 14; ++row) {
    for (int code : kCodes) {
      // Comparing codes instead of positions works because 201 appears only once in the list.
      if (code != kCodes[0]) art += ' ';
      for (int x = 0; x < 8; ++x)
        art += (glyph(static_cast<std::uint8_t>(code))[row] >> (7 - x)) & 1 ? '#' : '.';
    }
    art += '\n';
  }
  // The picture begins right after the parenthesis and ends with a line end, just as art does.
  // Redrawing one of these glyphs means changing it here too.
  EXPECT_EQ(art, R"(........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
........ ........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ..##.##.
..###### ######## #######. ..##.##. ..##.##. ........ ..##.##. ..##.### ####.##.
..##.... ........ .....##. ..##.##. ..##.### ######## ####.##. ..##.... .....##.
..##.### ######## ####.##. ..##.##. ..##.##. ........ ..##.##. ..###### #######.
..##.##. ........ ..##.##. ..##.##. ..##.##. ........ ..##.##. ........ ........
..##.##. ........ ..##.##. ..##.##. ..##.##. ........ ..##.##. ........ ........
..##.##. ........ ..##.##. ..##.##. ..##.##. ........ ..##.##. ........ ........
..##.##. ........ ..##.##. ..##.##. ..##.##. ........ ..##.##. ........ ........
..##.##. ........ ..##.##. ..##.##. ..##.##. ........ ..##.##. ........ ........
)");
}

class ScreenText : public ::testing::Test {
 protected:
  void put(int row, int col, const std::string& text, std::uint8_t fg = 7, std::uint8_t bg = 0) {
    // The unsigned loop variable keeps bytes such as 0xC9 from turning negative. The column only
    // grows and never wraps, so text must fit in its row.
    for (unsigned char c : text) screen.putChar(row, col++, c, fg, bg);
  }
  ScreenBuffer screen;
};

TEST_F(ScreenText, BlankScreenIsOnlyLineEnds) {
  // Line ends stand between rows and not after the last, hence one fewer than the rows.
  EXPECT_EQ(screenText(screen), std::string(kRows - 1, '\n'));
}

TEST_F(ScreenText, RowsLoseTheirTrailingBlanksOnly) {
  put(1, 1, "Hi  there   ");
  put(2, 3, "\xC9\xCD\xBB");
  put(3, 80, "x");
  // The explicit length keeps the two zero bytes, which would otherwise end the string. The row
  // counts as blank and comes out empty.
  put(4, 1, std::string("  \0\0", 4));  // code 0 shows as a blank
  put(5, 2, "\xB0\xFF");                // 255 is a visible no-break space, not stripped
  EXPECT_EQ(screenText(screen, 1, 5),
            "Hi  there\n  ╔═╗\n" + std::string(79, ' ') + "x\n\n \u2591\u00A0");
  EXPECT_EQ(screenText(screen, 2, 2), "  ╔═╗");
  // A range whose first row lies after its last gives an empty string.
  EXPECT_EQ(screenText(screen, 3, 2), "");
}

TEST_F(ScreenText, ColourMapsOfForegroundAndBackground) {
  put(1, 1, "ab", 14, 1);
  put(1, 80, "z", 15, 4);
  // A blank still carries colours, so it must show in both maps.
  put(2, 40, " ", 0, 12);
  // One hexadecimal digit per cell, 14 as e and 15 as f. Rows keep their 80 digits, unlike the
  // text dump, which trims them.
  const std::string row1fg = "ee" + std::string(77, '7') + "f";
  const std::string row1bg = "11" + std::string(77, '0') + "4";
  const std::string row2fg = std::string(39, '7') + "0" + std::string(40, '7');
  const std::string row2bg = std::string(39, '0') + "c" + std::string(40, '0');
  EXPECT_EQ(colorText(screen, 1, 2), row1fg + "\n" + row2fg);
  EXPECT_EQ(colorText(screen, 1, 2, true), row1bg + "\n" + row2bg);
  EXPECT_EQ(colorText(screen, 25, 25), std::string(80, '7'));
}

TEST(PictureText, Utf8OfCp437Bytes) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  // Codes 1 and 127 must come out as pictures, not control characters, and a zero byte as a space
  // instead of ending the text.
  const Case kCases[] = {
      {"A1 z", "A1 z"},
      {"\xB0\xB2\xF6", "\u2591\u2593\u00F7"},
      {"\x01\x7F", "\u263A\u2302"},
      {std::string("\0", 1), " "},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(utf8FromCp437(c.cp437), c.utf8);
}

}  // namespace
}  // namespace qa
