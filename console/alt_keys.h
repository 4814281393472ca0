// Alt with a digit or a letter, as a PC keyboard gives it: no character, only the scan code of
// the Alt combination, so a menu that waits for "1" does not take Alt+1.
#pragma once

#include <cstdint>
#include <string_view>

namespace qa::keys {

// The scan code of Alt with `c`, or 0 where `c` is neither a digit nor a letter.
constexpr std::uint8_t altScanCode(char32_t c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  // The letter rows of the keyboard, each numbered on from its first key.
  constexpr struct {
    std::string_view letters;
    std::uint8_t first;
  } kRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  for (const auto& row : kRows) {
    for (std::size_t i = 0; i < row.letters.size(); ++i) {
      if (static_cast<char32_t>(row.letters[i]) == c) {
        return static_cast<std::uint8_t>(row.first + i);
      }
    }
  }
  return 0;
}

}  // namespace qa::keys
