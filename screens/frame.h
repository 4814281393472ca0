// The code page 437 characters that the framed screens are built from.
#pragma once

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

}  // namespace qa::frame
