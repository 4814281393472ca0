#include <string>
#include <string_view>

#include "screens/frame.h"
#include "screens/screens.h"

namespace qa {

namespace {

// The box stands where the main menu's item box stands: corners in columns 28 and 52,
// rows 8 to 15, 23 wide inside, its shadow on row 16.
constexpr int kInside = 23;

// The two choices on rows 11 and 12. The plain texts are 22 wide, one short of the rules, so
// the plain look's walls stand one column inside its corners.
struct Choice {
  int row;
  std::string_view digit;
  std::string_view colourLabel;
  std::string_view plainText;
};
constexpr Choice kChoices[] = {
    {11, "1", "   Sound ON         ", " <1>    Sound ON      "},
    {12, "2", "   Sound OFF        ", " <2>    Sound OFF     "},
};

constexpr std::string_view kColourHeading = "     Sound Toggle      ";
// Two wider than the box, so the plain heading's wall and shadow stand two columns out.
constexpr std::string_view kPlainHeading = "     Sound Toggle        ";
constexpr std::string_view kChooseOne = " Choose One:           ";

using frame::shadow;

void drawEdge(Console& con, int row, int left, int rule, int right) {
  frame::drawEdge(con, row, 28, left, kInside, rule, right);
}

void drawColourBox(Console& con) {
  con.cls();
  con.color(15, 1);
  fillShade(con);
  con.color(15, 1);

  drawEdge(con, 8, frame::kTopLeft, frame::kRule, frame::kTopRight);
  con.printLine();
  con.locate(9, 28);
  con.print(Console::chr(frame::kWall));
  con.color(13);
  con.print(kColourHeading);
  con.color(15);
  con.print(Console::chr(frame::kWall));
  con.printLine(shadow(2));
  drawEdge(con, 10, frame::kDividerLeft, frame::kDividerRule, frame::kDividerRight);
  con.printLine(shadow(2));
  for (const Choice& choice : kChoices) {
    con.locate(choice.row, 28);
    con.print(Console::chr(frame::kWall));
    con.color(5);
    con.print("<");
    con.color(15);
    con.print(choice.digit);
    con.color(5);
    con.print(">");
    con.color(15);
    con.print(choice.colourLabel);
    con.print(Console::chr(frame::kWall));
    con.printLine(shadow(2));
  }
  drawEdge(con, 13, frame::kDividerLeft, frame::kDividerRule, frame::kDividerRight);
  con.printLine(shadow(2));
  con.locate(14, 28);
  con.print(Console::chr(frame::kWall));
  con.print(kChooseOne);
  con.print(Console::chr(frame::kWall));
  con.printLine(shadow(2));
  drawEdge(con, 15, frame::kBottomLeft, frame::kRule, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(16, 29);
  con.printLine(shadow(26));
}

// No colour call: the monochrome screen keeps its own colours. Row 14 has no line of its own;
// the entry stands on the shade.
void drawPlainBox(Console& con) {
  con.cls();
  fillShade(con);

  drawEdge(con, 8, frame::kTopLeft, frame::kRule, frame::kTopRight);
  con.printLine();
  con.locate(9, 28);
  con.print(Console::chr(frame::kWall));
  con.print(kPlainHeading);
  con.print(Console::chr(frame::kWall));
  con.printLine(shadow(2));
  drawEdge(con, 10, frame::kDividerLeft, frame::kDividerRule, frame::kDividerRight);
  con.printLine(shadow(2));
  for (const Choice& choice : kChoices) {
    con.locate(choice.row, 28);
    con.print(Console::chr(frame::kWall));
    con.print(choice.plainText);
    con.print(Console::chr(frame::kWall));
    con.printLine(shadow(2));
  }
  drawEdge(con, 13, frame::kDividerLeft, frame::kDividerRule, frame::kDividerRight);
  con.printLine(shadow(2));
  drawEdge(con, 15, frame::kBottomLeft, frame::kRule, frame::kBottomRight);
  con.printLine(shadow(2));
  con.locate(16, 29);
  con.printLine(shadow(26));
}

}  // namespace

void showSoundToggle(Program& program) {
  Console& con = program.con;
  const bool plain = program.adapterType == kMonochrome;
  if (plain) {
    drawPlainBox(con);
  } else {
    drawColourBox(con);
  }
  // The entry follows "Choose One:" on row 14. Any number is kept as typed, even outside 1
  // and 2; the console refuses what is not a number and asks again.
  con.locate(14, 41);
  program.soundSetting = con.inputNumber(" ", plain);
}

}  // namespace qa
