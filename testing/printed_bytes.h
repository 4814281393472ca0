// Bytes as a test prints them: printable ASCII as it stands, every other byte as \xNN, so a
// case reads the same in a listing and in a failure on every run.
#pragma once

#include <ostream>
#include <string_view>

namespace qa {

inline void printBytes(std::string_view bytes, std::ostream* out) {
  static constexpr char kHex[] = "0123456789abcdef";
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
}

}  // namespace qa
