// The code page 437 characters that the framed screens are built from.
#pragma once

#include <string>

#include "console/console.h"

namespace qa::frame {

constexpr int kShade = 178;   // ▓ the background of the framed screens
constexpr int kShadow = 176;  // ░ the shadow a box casts to its right and below
constexpr int kTopLeft = 201;
constexpr int kTopRight = 187;
constexpr int kBottomLeft = 200;
constexpr int kBottomRight = 188;
constexpr int kRule = 205;          // ═
constexpr int kWall = 186;          // ║
constexpr int kDividerLeft = 199;   // ╟
constexpr int kDividerRule = 196;   // ─
constexpr int kDividerRight = 182;  // ╢

// One edge of a box from `col` on `row`: a corner, `inside` copies of the rule, a corner. The
// cursor stays behind it.
inline void drawEdge(Console& con, int row, int col, int left, int inside, int rule, int right) {
  con.locate(row, col);
  con.print(Console::chr(left));
  con.print(Console::repeat(inside, rule));
  con.print(Console::chr(right));
}

// A run of the shadow a box casts.
inline std::string shadow(int width) { return Console::repeat(width, kShadow); }

}  // namespace qa::frame
