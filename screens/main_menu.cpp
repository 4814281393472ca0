#include <cmath>
#include <string>
#include <string_view>

#include "screens/frame.h"
#include "screens/screens.h"

namespace qa {

namespace {

// The six entries, key 1 on row 9 to key 6 on row 14. The plain item texts are two columns
// wider than the box's rules, so the plain look's right walls stand out past its corners.
struct Entry {
  std::string_view key;
  std::string_view colourLabel;
  std::string_view plainItem;
};
constexpr Entry kEntries[] = {
    {"1", "Addition         ", "  <1> Addition           "},
    {"2", "Subtraction      ", "  <2> Subtraction        "},
    {"3", "Multiplication   ", "  <3> Multiplication     "},
    {"4", "Division         ", "  <4> Division           "},
    {"5", "Toggle Sound     ", "  <5> Toggle Sound       "},
    {"6", "End Program      ", "  <6> End Program        "},
};
constexpr int kFirstEntryRow = 9;

// Header box: rows 3 to 5 from column 24, 30 wide inside; its shadow on row 6 from column 25.
constexpr int kHeaderInside = 30;
// Menu box: rows 8 to 15 from column 28, 23 wide inside.
constexpr int kMenuInside = 23;

// The colour header from column 25: four chevrons in magenta, red, cyan and light cyan from
// the outside in, the title, three chevrons back.
struct Piece {
  int color;
  std::string_view text;
};
constexpr Piece kColourHeader[] = {
    {5, " >"},  {4, ">"}, {3, ">"},   {11, "> "}, {13, "Quarveline Algebra"},
    {11, " <"}, {3, "<"}, {4, "<  "},
};
constexpr std::string_view kPlainHeader = ">>>> Quarvelene Algebra <<<<    ";

using frame::shadow;

void drawHeaderFrame(Console& con, int row, int left, int right) {
  frame::drawEdge(con, row, 24, left, kHeaderInside, frame::kRule, right);
}

void drawMenuFrame(Console& con, int row, int left, int right) {
  frame::drawEdge(con, row, 28, left, kMenuInside, frame::kRule, right);
}

void drawColourMenu(Console& con) {
  con.color(15, 1);
  con.cls();
  fillShade(con);

  drawHeaderFrame(con, 3, frame::kTopLeft, frame::kTopRight);
  con.printLine();
  con.locate(4, 24);
  con.print(Console::chr(frame::kWall));
  for (const Piece& piece : kColourHeader) {
    con.color(piece.color);
    con.print(piece.text);
  }
  con.color(15, 1);
  con.print(Console::chr(frame::kWall));
  con.printLine(shadow(2));
  drawHeaderFrame(con, 5, frame::kBottomLeft, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(6, 25);
  con.printLine(shadow(33));

  drawMenuFrame(con, 8, frame::kTopLeft, frame::kTopRight);
  con.printLine();
  int row = kFirstEntryRow;
  for (const Entry& entry : kEntries) {
    con.locate(row++, 28);
    con.print(Console::chr(frame::kWall));
    con.color(5);
    con.print("  <");
    con.color(15);
    con.print(entry.key);
    con.color(5);
    con.print("> ");
    con.color(15);
    con.print(entry.colourLabel);
    con.print(Console::chr(frame::kWall));
    con.printLine(shadow(2));
  }
  drawMenuFrame(con, 15, frame::kBottomLeft, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(16, 28);
  con.printLine(shadow(27));
  con.locate(17, 1);
}

// Drawn in whatever colours the screen before left: no colour call at all.
void drawPlainMenu(Console& con) {
  con.cls();
  fillShade(con);

  drawHeaderFrame(con, 3, frame::kTopLeft, frame::kTopRight);
  con.printLine();
  con.locate(4, 24);
  con.print(Console::chr(frame::kWall));
  con.print(kPlainHeader);
  con.print(Console::chr(frame::kWall));
  con.printLine(shadow(2));
  drawHeaderFrame(con, 5, frame::kBottomLeft, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(6, 25);
  con.printLine(shadow(33));

  drawMenuFrame(con, 8, frame::kTopLeft, frame::kTopRight);
  con.printLine();
  int row = kFirstEntryRow;
  for (const Entry& entry : kEntries) {
    con.locate(row++, 28);
    con.print(Console::chr(frame::kWall));
    con.print(entry.plainItem);
    con.print(Console::chr(frame::kWall));
    con.printLine(shadow(2));
  }
  drawMenuFrame(con, 15, frame::kBottomLeft, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(16, 29);
  con.printLine(shadow(26));
}

// Any key that is not a digit 1 to 6 (letters, Enter, arrows, function keys) is taken and
// forgotten; the menu just goes on waiting.
int readChoice(Console& con) {
  for (;;) {
    const float value = Console::numberValue(con.waitKey().text());
    if (value >= 1 && value <= 6) return static_cast<int>(std::lround(value));
  }
}

}  // namespace

int showMainMenu(Program& program) {
  if (program.adapterType == kEgaVga) {
    drawColourMenu(program.con);
  } else {
    drawPlainMenu(program.con);
  }
  return readChoice(program.con);
}

}  // namespace qa
