// The box toolkit, what the framed screens are built from: the code page 437 box characters, a box
// drawn row by row with the shadow it casts, runs of text pieces in their own colours, and pixel
// lines. A screen states its rows as a table and draws the colour look and the plain look with the
// same procedure; the plain look is the same table drawn without colours.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace qa::boxkit {

constexpr int kShade = 178;   // ▓ the background of the framed screens
constexpr int kShadow = 176;  // ░ the shadow a box casts to its right and below

// Double lines: the framed screens, the drills' underlines, the results table's strong rules.
constexpr int kTopLeft = 201;      // ╔
constexpr int kTopRight = 187;     // ╗
constexpr int kBottomLeft = 200;   // ╚
constexpr int kBottomRight = 188;  // ╝
constexpr int kRule = 205;         // ═
constexpr int kWall = 186;         // ║
constexpr int kCross = 206;        // ╬

// Single lines: the results table.
constexpr int kThinTopLeft = 218;      // ┌
constexpr int kThinTopRight = 191;     // ┐
constexpr int kThinBottomLeft = 192;   // └
constexpr int kThinBottomRight = 217;  // ┘
constexpr int kThinRule = 196;         // ─
constexpr int kThinWall = 179;         // │
constexpr int kThinTeeDown = 194;      // ┬
constexpr int kThinTeeUp = 193;        // ┴
constexpr int kThinTeeLeft = 180;      // ┤
constexpr int kThinTeeRight = 195;     // ├
constexpr int kThinCross = 197;        // ┼

// Where a double wall meets a single rule, and a double rule a single wall.
constexpr int kWallTeeDown = 210;   // ╥
constexpr int kWallTeeUp = 208;     // ╨
constexpr int kWallTeeRight = 199;  // ╟
constexpr int kWallTeeLeft = 182;   // ╢
constexpr int kWallCross = 215;     // ╫
constexpr int kRuleTeeRight = 198;  // ╞
constexpr int kRuleTeeLeft = 181;   // ╡
constexpr int kRuleCross = 216;     // ╪

// One edge of a box: its left end, the rule across the inside, its right end.
struct Edge {
  int left;
  int rule;
  int right;
};
constexpr Edge kTop = {kTopLeft, kRule, kTopRight};
constexpr Edge kBottom = {kBottomLeft, kRule, kBottomRight};
// A single rule across a double-walled box, under a heading.
constexpr Edge kDivider = {kWallTeeRight, kThinRule, kWallTeeLeft};

// A piece of text in its own colour. kKeep: no colour call, the text takes the colour in force.
constexpr int kKeep = -1;
struct Piece {
  int color;
  std::string_view text;
};
using Pieces = std::span<const Piece>;

// How a screen is drawn. In colour each piece sets its colour and the box returns to
// `boxColor` before its right wall; plain, nothing sets a colour at all, so a monochrome
// screen keeps the colours the screen before left.
struct Look {
  bool colour = false;
  int boxColor = kKeep;
};
constexpr Look kPlainLook = {};
// Colours without a box: the last piece's colour stays in force.
constexpr Look kColourLook = {true, kKeep};
constexpr Look colourLook(int boxColor) { return {true, boxColor}; }

// The pieces one after the other from the cursor, which stays behind them.
void printPieces(Console& con, Pieces pieces, Look look);
// What the pieces read as, one after the other, without the blanks around them.
std::string words(Pieces pieces);
// A text without the blanks that pad it to its place.
inline std::string words(std::string_view text) { return std::string(trimBlanks(text)); }
// A menu's choice "<1> Addition" as it is heard: the key it names, then its label.
inline SpokenChoice choiceOf(std::string_view key, std::string_view label) {
  return {std::string(key), std::string(key) + " " + words(label)};
}

// A run of the shadow a box casts.
inline std::string shadow(int width) { return Console::repeat(width, kShadow); }

// The shadow under a box: `width` cells on `row` from `col`; the line ends after it.
void shadowRow(Console& con, int row, int col, int width);

// On the graphics screen: two points in pixels, the ends of a line or the corners of a box.
struct Corners {
  int x1, y1, x2, y2;
};

// Pixel lines in the foreground colour, in the order given.
void drawLines(Console& con, std::span<const Corners> lines);

// A box drawn row by row, each row from its left wall at `col` and ending its line. `shadow`
// cells of shadow follow a row's right end.
class Box {
 public:
  Box(Console& con, int col, int inside, Look look = kPlainLook)
      : con_(con), col_(col), inside_(inside), look_(look) {}

  // The edge's ends with its rule across the inside between them.
  void edge(int row, const Edge& edge, int shadow = 0) const;
  // A wall, the pieces, a wall. The right wall stands where the pieces end, so a text wider or
  // narrower than the inside moves it out of line with the corners.
  void row(int row, Pieces pieces, int shadow = 0) const;
  // A wall, blanks across the inside, a wall.
  void blankRow(int row, int shadow = 0) const;

 private:
  void endRow(int shadow) const;

  Console& con_;
  int col_;
  int inside_;
  Look look_;
};

}  // namespace qa::boxkit
