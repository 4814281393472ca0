#include "console/screen_text.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/utf8.h"

namespace qa {

namespace {

// Rows outside the screen are left out rather than read past its end.
int firstRow(int first) { return std::max(first, 1); }
int lastRow(int last) { return std::min(last, kRows); }

}  // namespace

std::string utf8FromCp437(const std::string& text) {
  // Every code page character is at most three bytes of UTF-8. Written in place, the loop has
  // no call that could throw, which the web page's program would otherwise make through its
  // script.
  std::string out(text.size() * 3, '\0');
  std::size_t length = 0;
  for (char c : text) {
    length += writeUtf8(cp437ToUnicode(static_cast<std::uint8_t>(c)), &out[length]);
  }
  out.resize(length);
  return out;
}

std::string screenText(const ScreenBuffer& screen, int first, int last) {
  std::string out;
  for (int row = firstRow(first); row <= lastRow(last); ++row) {
    if (row > firstRow(first)) out += '\n';
    // Code 0 shows as a blank too, so both count as trailing blanks.
    int end = kColumns;
    while (end > 0 && cp437ToUnicode(screen.cell(row, end).code) == U' ') --end;
    for (int col = 1; col <= end; ++col)
      appendUtf8(out, cp437ToUnicode(screen.cell(row, col).code));
  }
  return out;
}

std::string colorText(const ScreenBuffer& screen, int first, int last, bool background) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int row = firstRow(first); row <= lastRow(last); ++row) {
    if (row > firstRow(first)) out += '\n';
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& c = screen.cell(row, col);
      out += kDigits[(background ? c.bg : c.fg) & 15];
    }
  }
  return out;
}

}  // namespace qa
