// Turns the cells a picture changed into the terminal's control sequences: the character,
// an attribute change only where the attributes change, and a cursor move only where the
// cursor does not already stand. It remembers the terminal's state (attributes, cursor),
// not its picture: which cells changed is the presenter's to say.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/device.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/terminal_colors.h"

namespace qa::term {

// What the writer needs of a terminal, from its terminfo entry without padding; an empty
// string where the terminal lacks the capability.
struct TerminalCaps {
  // Sequences with parameters, filled in by the caller (from the terminfo entry in the program).
  std::function<std::string(int row, int col)> moveTo;  // rows and columns from 0
  std::function<std::string(int color)> setForeground;
  std::function<std::string(int color)> setBackground;
  std::function<std::string(int count)> eraseChars;  // ech; empty where the terminal lacks it
  std::string resetAttributes;                       // sgr0
  std::string bold;
  std::string reverse;
  std::string clearScreen;
  std::string cursorLeft;  // cub1
  std::string cursorHidden;
  std::string cursorShown;
  std::string eraseLine;  // el: to the end of the line
  // Erasing fills with the current background colour (bce); elsewhere it leaves the
  // terminal's default colours, which only blanks in those colours may use.
  bool erasesInBackground = false;
  // Writing the last column moves the cursor onward at once (no newline glitch): the bottom
  // right cell would scroll the screen.
  bool scrollsAtLastCell = false;
  int paletteSize = 0;  // 16, 8 or 0
  // The terminal draws 24-bit colour: the console's colours go out as their own RGB, all 16 of
  // them even where the palette has 8, which a themed palette cannot change, but on a
  // monochrome monitor, which keeps the terminal's.
  bool directColor = false;
};

class CellWriter {
 public:
  // `glyphs`: the character the terminal shows for each CP437 code; `unicode`: whether they go
  // out as UTF-8 (otherwise they are ASCII stand-ins).
  CellWriter(TerminalCaps caps, const std::array<char32_t, 256>& glyphs, bool unicode);

  // The terminal's size, and where the console's top left cell stands on it.
  void setLayout(int rows, int cols, int originRow, int originCol);
  // Whether the console's grey on black is the terminal's own colours (a monochrome monitor,
  // or none chosen yet); a change draws everything anew.
  // True when that changed.
  bool setMonochromeMonitor(bool monochrome);
  // The terminal's state is unknown (a resize, a resume, a notice): the next picture clears
  // the screen and draws every cell.
  void forget();
  bool needsWholePicture() const { return !known_; }
  // Whether the glyphs go out as UTF-8.
  bool unicode() const { return unicode_; }

  // Appends the bytes that show `cells` (indexes, row by row) of `shown`, then the cursor.
  void draw(const ShownCells& shown, const std::vector<int>& cells, const CursorView& cursor,
            std::string& out);
  // Appends the bytes that show all the shown cells on a cleared screen, then the cursor.
  void drawWhole(const ShownCells& shown, const CursorView& cursor, std::string& out);
  // Appends a line of plain text at the terminal's row `row` (from 0), in default colours.
  void writeLine(int row, const std::string& text, std::string& out);
  // Appends a reset of the attributes and a cleared screen, cursor hidden.
  void clear(std::string& out);

 private:
  void drawCells(const ShownCells& shown, const std::vector<int>& cells, const CursorView& cursor,
                 std::string& out);
  // Whether the console fills the terminal, with nothing of the terminal's own around it.
  bool coversTerminal() const;
  void clearIn(const TerminalColors& colors, std::string& out);
  void moveTo(int row, int col, std::string& out);
  void bridgeGap(const ShownCells& shown, int row, int col, std::string& out);
  void setColors(const TerminalColors& want, std::string& out);
  void setCursorVisible(bool visible, std::string& out);
  void putGlyph(char32_t c, std::string& out) const;
  // How many of the cells from position `k` of `cells` on are one run of blanks that an erase
  // shows as well as spaces would; 0 when spaces are as cheap.
  TerminalColors colorsOf(const ShownCell& cell) const;
  // Whether the colours go out as the console's RGB: direct colour, but on a monochrome monitor.
  bool directColors() const;
  // How many of the console's colours the terminal shows as they are.
  int paletteShown() const;
  int erasableRun(const ShownCells& shown, const std::vector<int>& cells, std::size_t k) const;

  TerminalCaps caps_;
  std::array<char32_t, 256> glyphs_;
  bool unicode_;
  int rows_ = 25, cols_ = 80, originRow_ = 0, originCol_ = 0;

  bool monochromeMonitor_ = true;
  bool known_ = false;
  // Where the terminal's cursor stands (from 0); -1 when it is not known.
  int row_ = -1, col_ = -1;
  bool colorsKnown_ = false;
  TerminalColors colors_{};
  int cursorVisible_ = -1;
};

}  // namespace qa::term
