#include "frontends/terminal/cell_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/glyph_stand_ins.h"

namespace qa::term {
namespace {

// An xterm's sequences, with readable stand-ins for the ones that carry numbers.
TerminalCaps xtermCaps(bool backgroundErase = true) {
  TerminalCaps caps;
  caps.moveTo = [](int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  };
  caps.setForeground = [](int c) { return "<fg" + std::to_string(c) + ">"; };
  caps.setBackground = [](int c) { return "<bg" + std::to_string(c) + ">"; };
  caps.eraseChars = [](int n) { return "<ech" + std::to_string(n) + ">"; };
  caps.eraseLine = "<el>";
  caps.erasesInBackground = backgroundErase;
  caps.resetAttributes = "<sgr0>";
  caps.bold = "<bold>";
  caps.reverse = "<rev>";
  caps.clearScreen = "<clear>";
  // Not assigned from "\b": GCC 12 warns falsely (-Wrestrict) on that in a Release build.
  caps.cursorLeft = std::string(1, '\b');
  caps.cursorHidden = "<civis>";
  caps.cursorShown = "<cnorm>";
  caps.paletteSize = 16;
  return caps;
}

std::array<char32_t, 256> asciiGlyphs() {
  std::array<char32_t, 256> glyphs{};
  for (int c = 0; c < 256; ++c) glyphs[c] = displayChar(static_cast<std::uint8_t>(c), false);
  return glyphs;
}

int at(int row, int col) { return (row - 1) * kColumns + (col - 1); }

class Writing : public ::testing::Test {
 protected:
  explicit Writing(TerminalCaps caps = xtermCaps())
      : writer(std::move(caps), asciiGlyphs(), false) {
    writer.setLayout(25, 80, 0, 0);
    writer.setMonochromeMonitor(false);
    std::string ignored;
    writer.drawWhole(frame, {}, ignored);
  }
  std::string draw(const std::vector<int>& cells, const CursorView& cursor) {
    std::string out;
    writer.draw(frame, cells, cursor, out);
    return out;
  }
  ShownCells frame{};
  CellWriter writer;
};

// Line entry: the character goes where the cursor stands, and the cursor then stands where the
// next one goes; a Backspace steps back, blanks and steps back.
TEST_F(Writing, TypingSendsTheCharacterAndLittleElse) {
  EXPECT_EQ(draw({}, {true, 10, 20}), "<cnorm>\x1b[10;20H");
  frame[at(10, 20)].code = 'n';
  EXPECT_EQ(draw({at(10, 20)}, {true, 10, 21}), "n");
  frame[at(10, 21)].code = '5';
  EXPECT_EQ(draw({at(10, 21)}, {true, 10, 22}), "5");
  frame[at(10, 21)].code = ' ';
  EXPECT_EQ(draw({at(10, 21)}, {true, 10, 21}), "\b \b");
  EXPECT_EQ(draw({}, {false, 10, 21}), "<civis>");
}

TEST_F(Writing, AttributesChangeOnlyWhereTheColoursDo) {
  frame[at(3, 1)] = {'a', 14, 1};
  frame[at(3, 2)] = {'b', 14, 1};
  frame[at(3, 3)] = {'c', 15, 1};
  // PC yellow and blue are the terminal's 11 and 4; PC white is 15.
  EXPECT_EQ(draw({at(3, 1), at(3, 2), at(3, 3)}, {}), "\x1b[3;1H<fg11><bg4>ab<fg15>c");
  frame[at(3, 1)] = {'d', 7, 0};
  EXPECT_EQ(draw({at(3, 1)}, {}), "\x1b[3;1H<fg7><bg0>d");
}

// A writer for a terminal that draws 24-bit colour, its screen drawn whole once.
struct DirectColorWriting {
  explicit DirectColorWriting(int paletteSize) : writer(caps(paletteSize), asciiGlyphs(), false) {
    writer.setLayout(25, 80, 0, 0);
    writer.setMonochromeMonitor(false);
    drawWhole();
  }
  static TerminalCaps caps(int paletteSize) {
    TerminalCaps caps = xtermCaps();
    caps.paletteSize = paletteSize;
    caps.directColor = true;
    return caps;
  }
  std::string draw(const std::vector<int>& cells) {
    std::string out;
    writer.draw(frame, cells, {}, out);
    return out;
  }
  std::string drawWhole() {
    std::string out;
    writer.drawWhole(frame, {}, out);
    return out;
  }
  ShownCells frame{};
  CellWriter writer;
};

// Where the terminal draws 24-bit colour the console's colours go out as their RGB, which a
// themed palette cannot change; a monochrome monitor keeps the terminal's own colours.
TEST(WritingDirectColor, TheConsolesOwnColoursButOnAMonochromeMonitor) {
  DirectColorWriting w(16);
  w.frame[at(3, 1)] = {'a', 14, 1};
  w.frame[at(3, 2)] = {'b', 10, 1};
  EXPECT_EQ(w.draw({at(3, 1), at(3, 2)}),
            "\x1b[3;1H\x1b[38;2;255;255;85m\x1b[48;2;0;0;170ma\x1b[38;2;85;255;85mb");

  w.writer.setMonochromeMonitor(true);
  w.frame[at(3, 1)] = {'c', 15, 0};
  const std::string out = w.drawWhole();
  EXPECT_EQ(out.find(";2;"), std::string::npos) << out;
}

// An entry of 8 colours in a terminal that draws 24-bit colour (tmux's "screen") gets the bright
// colours as RGB too, not as bold dark ones; its monochrome monitor still uses the 8.
TEST(WritingDirectColor, AllSixteenWhereTheEntryHasEight) {
  DirectColorWriting w(8);
  w.frame[at(3, 1)] = {'a', 10, 1};
  EXPECT_EQ(w.draw({at(3, 1)}), "\x1b[3;1H\x1b[38;2;85;255;85m\x1b[48;2;0;0;170ma");

  w.writer.setMonochromeMonitor(true);
  w.frame[at(3, 1)] = {'b', 0, 7};
  w.frame[at(3, 2)] = {'c', 2, 0};
  EXPECT_EQ(w.drawWhole(), "<sgr0><civis><clear>\x1b[3;1H<rev>b<sgr0><fg2><bg0>c");
}

// Blank runs leave as an erase where the terminal erases in the background colour: to the end
// of the line, or a count of cells, with a move past them where drawing goes on.
TEST_F(Writing, BlankRunsAreErased) {
  std::vector<int> row;
  for (int col = 1; col <= kColumns; ++col) {
    frame[at(5, col)] = {' ', 7, 1};
    row.push_back(at(5, col));
  }
  EXPECT_EQ(draw(row, {}), "\x1b[5;1H<bg4><el>");  // PC blue is the terminal's 4
  std::vector<int> middle;
  for (int col = 11; col <= 40; ++col) {
    frame[at(6, col)] = {' ', 7, 1};
    middle.push_back(at(6, col));
  }
  frame[at(6, 41)] = {'x', 7, 1};
  middle.push_back(at(6, 41));
  EXPECT_EQ(draw(middle, {}), "\x1b[6;11H<ech30>\x1b[6;41Hx");
  // Too short to be worth an erase.
  frame[at(7, 1)] = {' ', 7, 1};
  frame[at(7, 2)] = {' ', 7, 1};
  EXPECT_EQ(draw({at(7, 1), at(7, 2)}, {}), "\x1b[7;1H  ");
}

class WritingWithoutEraseLine : public Writing {
 protected:
  static TerminalCaps caps() {
    TerminalCaps c = xtermCaps();
    c.eraseLine.clear();
    return c;
  }
  WritingWithoutEraseLine() : Writing(caps()) {}
};

// A terminal that erases a count of cells but not to the end of the line still gets the row's
// blanks, as a count.
TEST_F(WritingWithoutEraseLine, BlanksToTheEndAreCounted) {
  std::vector<int> row;
  for (int col = 1; col <= kColumns; ++col) {
    frame[at(5, col)] = {' ', 7, 1};
    row.push_back(at(5, col));
  }
  EXPECT_EQ(draw(row, {}), "\x1b[5;1H<bg4><ech80>");
}

class WritingWithoutBackgroundErase : public Writing {
 protected:
  WritingWithoutBackgroundErase() : Writing(xtermCaps(false)) {}
};

// Erasing there would paint the terminal's own background, so blanks in colour are spaces.
TEST_F(WritingWithoutBackgroundErase, BlanksInColourAreSpaces) {
  std::vector<int> row;
  for (int col = 1; col <= kColumns; ++col) {
    frame[at(5, col)] = {' ', 7, 1};
    row.push_back(at(5, col));
  }
  EXPECT_EQ(draw(row, {}), "\x1b[5;1H<bg4>" + std::string(kColumns, ' '));
}

TEST(CellWriter, WholePictureStartsFromAClearedScreen) {
  CellWriter writer(xtermCaps(false), asciiGlyphs(), false);
  writer.setLayout(25, 80, 0, 0);
  writer.setMonochromeMonitor(false);
  EXPECT_TRUE(writer.needsWholePicture());
  ShownCells frame{};
  frame[at(1, 1)] = {'Q', 15, 1};
  std::string out;
  writer.draw(frame, {at(1, 1)}, {}, out);
  EXPECT_EQ(out.rfind("<sgr0><civis><clear><fg15><bg4>Q", 0), 0u) << out;
  EXPECT_FALSE(writer.needsWholePicture());
  // Every row of the console is drawn: the grey on black blanks as spaces.
  EXPECT_NE(out.find("Q<fg7><bg0>" + std::string(79, ' ')), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[25;1H" + std::string(80, ' ')), std::string::npos) << out;
}

// Where erasing paints the background and the console fills the terminal, the screen is
// cleared in the commonest blank's colours and only the rest is drawn; a short gap between
// two words is written over rather than moved across.
TEST(CellWriter, WholePictureClearsInTheCommonestBlank) {
  CellWriter writer(xtermCaps(), asciiGlyphs(), false);
  writer.setLayout(25, 80, 0, 0);
  writer.setMonochromeMonitor(false);
  ShownCells frame{};
  for (ShownCell& cell : frame) cell = {' ', 3, 1};
  frame[at(9, 30)] = {'a', 3, 1};
  frame[at(9, 32)] = {'b', 3, 1};
  std::string out;
  writer.drawWhole(frame, {}, out);
  EXPECT_EQ(out, "<sgr0><civis><fg6><bg4><clear>\x1b[9;30Ha b");
}

// A new screen cleared in another colour leaves as a cleared screen, not row after row.
TEST_F(Writing, MostOfTheScreenChangedIsDrawnWhole) {
  std::vector<int> all;
  for (int i = 0; i < kColumns * kRows; ++i) {
    frame[i] = {' ', 3, 1};
    all.push_back(i);
  }
  frame[at(2, 1)].code = 'H';
  EXPECT_EQ(draw(all, {}), "<sgr0><fg6><bg4><clear>\x1b[2;1HH");
}

// Writing the bottom right cell of a terminal that moves on at once would scroll the screen.
TEST(CellWriter, BottomRightCellIsLeftAloneWhereItWouldScroll) {
  TerminalCaps caps = xtermCaps(false);
  caps.scrollsAtLastCell = true;
  CellWriter writer(caps, asciiGlyphs(), false);
  writer.setLayout(25, 80, 0, 0);
  writer.setMonochromeMonitor(false);
  ShownCells frame{};
  std::string out;
  writer.drawWhole(frame, {}, out);
  frame[at(25, 79)].code = 'y';
  frame[at(25, 80)].code = 'z';
  out.clear();
  writer.draw(frame, {at(25, 79), at(25, 80)}, {}, out);
  EXPECT_EQ(out, "\by");  // the whole picture left the cursor after the cell before
}

// On a monochrome monitor the cleared screen is the picture: only what is written shows.
TEST(CellWriter, MonochromeBlanksAreTheClearedScreen) {
  CellWriter writer(xtermCaps(), asciiGlyphs(), false);
  writer.setLayout(25, 80, 0, 0);
  ShownCells frame{};
  frame[at(5, 20)] = {'1', 7, 0};
  std::string out;
  writer.drawWhole(frame, {}, out);
  EXPECT_EQ(out, "<sgr0><civis><clear>\x1b[5;20H1");
}

// A larger terminal shows the console in its middle; a terminal one row short shows the rows
// the layout puts on it, and nothing of the others.
TEST(CellWriter, LayoutPlacesTheConsole) {
  CellWriter writer(xtermCaps(), asciiGlyphs(), false);
  ShownCells frame{};
  frame[at(1, 1)] = {'a', 7, 0};
  frame[at(25, 1)] = {'z', 7, 0};
  std::string out;
  writer.setLayout(40, 120, 7, 20);
  writer.drawWhole(frame, {true, 2, 1}, out);
  EXPECT_EQ(out, "<sgr0><civis><clear>\x1b[8;21Ha\x1b[32;21Hz<cnorm>\x1b[9;21H");
  out.clear();
  writer.setLayout(24, 80, -1, 0);
  writer.drawWhole(frame, {true, 1, 5}, out);
  EXPECT_EQ(out, "<sgr0><civis><clear>\x1b[24;1Hz");
}

}  // namespace
}  // namespace qa::term
