// The box-drawing characters of code page 437, 179 to 218, by the lines that leave each edge of
// the cell. The glyphs are drawn from this table, and a terminal picks the character that shows
// the lines it finds in a cell of pixels from it, so the two always agree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qa {

// How lines leave the cell through each edge: 0 none, 1 single, 2 double.
struct BoxArms {
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
  constexpr bool any() const { return up != 0 || down != 0 || left != 0 || right != 0; }
  bool operator==(const BoxArms&) const = default;
};

struct BoxCharacter {
  std::uint8_t code;
  BoxArms arms;
};

inline constexpr std::uint8_t kFirstBoxCode = 179;
inline constexpr std::uint8_t kLastBoxCode = 218;

inline constexpr std::array<BoxCharacter, kLastBoxCode - kFirstBoxCode + 1> kBoxCharacters = {{
    {179, {1, 1, 0, 0}}, {180, {1, 1, 1, 0}}, {181, {1, 1, 2, 0}}, {182, {2, 2, 1, 0}},  // │ ┤ ╡ ╢
    {183, {0, 2, 1, 0}}, {184, {0, 1, 2, 0}}, {185, {2, 2, 2, 0}}, {186, {2, 2, 0, 0}},  // ╖ ╕ ╣ ║
    {187, {0, 2, 2, 0}}, {188, {2, 0, 2, 0}}, {189, {2, 0, 1, 0}}, {190, {1, 0, 2, 0}},  // ╗ ╝ ╜ ╛
    {191, {0, 1, 1, 0}}, {192, {1, 0, 0, 1}}, {193, {1, 0, 1, 1}}, {194, {0, 1, 1, 1}},  // ┐ └ ┴ ┬
    {195, {1, 1, 0, 1}}, {196, {0, 0, 1, 1}}, {197, {1, 1, 1, 1}}, {198, {1, 1, 0, 2}},  // ├ ─ ┼ ╞
    {199, {2, 2, 0, 1}}, {200, {2, 0, 0, 2}}, {201, {0, 2, 0, 2}}, {202, {2, 0, 2, 2}},  // ╟ ╚ ╔ ╩
    {203, {0, 2, 2, 2}}, {204, {2, 2, 0, 2}}, {205, {0, 0, 2, 2}}, {206, {2, 2, 2, 2}},  // ╦ ╠ ═ ╬
    {207, {1, 0, 2, 2}}, {208, {2, 0, 1, 1}}, {209, {0, 1, 2, 2}}, {210, {0, 2, 1, 1}},  // ╧ ╨ ╤ ╥
    {211, {2, 0, 0, 1}}, {212, {1, 0, 0, 2}}, {213, {0, 1, 0, 2}}, {214, {0, 2, 0, 1}},  // ╙ ╘ ╒ ╓
    {215, {2, 2, 1, 1}}, {216, {1, 1, 2, 2}}, {217, {1, 0, 1, 0}}, {218, {0, 1, 0, 1}},  // ╫ ╪ ┘ ┌
}};

constexpr bool codesInOrder() {
  for (std::size_t i = 0; i < kBoxCharacters.size(); ++i) {
    if (kBoxCharacters[i].code != kFirstBoxCode + i) return false;
  }
  return true;
}
static_assert(codesInOrder(), "the table stands in code order, one entry a code");

// Whether `code` is one of the box-drawing characters.
constexpr bool isBoxCode(int code) { return code >= kFirstBoxCode && code <= kLastBoxCode; }

// The arms of a box-drawing character.
constexpr const BoxArms& armsOf(int boxCode) {
  return kBoxCharacters[boxCode - kFirstBoxCode].arms;
}

// The character with exactly these arms; 0 when there is none.
constexpr std::uint8_t codeWithArms(const BoxArms& arms) {
  for (const BoxCharacter& box : kBoxCharacters) {
    if (box.arms == arms) return box.code;
  }
  return 0;
}

}  // namespace qa
