// How the terminal fuzzers read their input: the first byte says how large each read is and
// whether the terminal speaks UTF-8; the rest are the bytes the terminal sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct TerminalInput {
  std::size_t readSize;
  bool utf8;
  std::string_view bytes;
};

// None for an empty input, which says nothing.
inline std::optional<TerminalInput> terminalInputOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  return TerminalInput{1 + data[0] % 16u, (data[0] & 0x80) == 0,
                       std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}
