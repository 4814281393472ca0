#include "frontends/web/spoken_lines.h"

#include <cctype>

#include "console/picture.h"

namespace qa::web {

namespace {

// The PC's shades, box-drawing and block characters, and the small square: pictures, not words.
bool isDrawing(std::uint8_t code) {
  return code == 0 || (code >= 176 && code <= 223) || code == 254;
}

bool isSpacedOut(const std::string& piece) {
  if (piece.size() < 3 || piece.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const bool letter = std::isalpha(static_cast<unsigned char>(piece[i])) != 0;
    if (i % 2 == 0 ? !letter : piece[i] != ' ') return false;
  }
  return true;
}

}  // namespace

std::string spokenRow(const ScreenBuffer& screen, int row) {
  std::string text;
  for (int col = 1; col <= kColumns; ++col) {
    const std::uint8_t code = screen.cell(row, col).code;
    text += isDrawing(code) ? ' ' : static_cast<char>(code);
  }
  // Pieces of text stand apart by two blanks or more; a piece of letters spaced out for show
  // (the title's "Q u a r v e l i n") is read as the word it spells.
  std::string words;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string::npos;
       at = text.find_first_not_of(' ', at)) {
    std::size_t end = text.find("  ", at);
    if (end == std::string::npos) end = text.find_last_not_of(' ') + 1;
    std::string piece = text.substr(at, end - at);
    if (isSpacedOut(piece)) std::erase(piece, ' ');
    if (!words.empty()) words += ' ';
    words += piece;
    at = end;
  }
  return utf8FromCp437(words);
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
