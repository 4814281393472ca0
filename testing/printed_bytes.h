// Bytes as a test prints them: printable ASCII as it stands, every other byte as \xNN, so a
// case reads the same in a listing and in a failure on every run. A long run of bytes shows its
// start and its length, so a case of a few thousand bytes keeps the test listing one line.
#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

namespace qa {

inline void printBytes(std::string_view bytes, std::ostream* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::size_t kShown = 40;
  const std::size_t whole = bytes.size();
  bytes = bytes.substr(0, kShown);
  *out << '"';
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7f && byte != '\\' && byte != '"') {
      *out << byte;
    } else {
      *out << "\\x" << kHex[value >> 4] << kHex[value & 15];
    }
  }
  *out << '"';
  if (whole > kShown) {
    *out << "... (" << whole << " bytes)";
  }
}

}  // namespace qa
