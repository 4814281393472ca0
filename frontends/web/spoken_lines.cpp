#include "frontends/web/spoken_lines.h"

#include "console/picture.h"

namespace qa::web {

namespace {

// The PC's shades, box-drawing and block characters, and the small square: pictures, not words.
bool isDrawing(std::uint8_t code) {
  return code == 0 || (code >= 176 && code <= 223) || code == 254;
}

}  // namespace

std::string spokenRow(const ScreenBuffer& screen, int row) {
  std::string bytes;
  for (int col = 1; col <= kColumns; ++col) {
    const std::uint8_t code = screen.cell(row, col).code;
    const char c = isDrawing(code) ? ' ' : static_cast<char>(code);
    if (c == ' ' && (bytes.empty() || bytes.back() == ' ')) continue;
    bytes += c;
  }
  if (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return utf8FromCp437(bytes);
}

std::string SpokenLines::update(const ScreenBuffer& screen) {
  std::string said;
  for (int row = 1; row <= kRows; ++row) {
    std::string words = spokenRow(screen, row);
    std::string& heard = heard_[row - 1];
    if (words == heard) continue;
    std::string line = words;
    if (!heard.empty() && words.starts_with(heard)) {
      line = words.substr(heard.size());
      if (line.starts_with(' ')) line.erase(0, 1);
    }
    heard = std::move(words);
    if (line.empty()) continue;
    if (!said.empty()) said += '\n';
    said += line;
  }
  return said;
}

}  // namespace qa::web
