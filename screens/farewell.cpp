#include <string_view>

#include "screens/frame.h"
#include "screens/screens.h"

namespace qa {

namespace {

constexpr int kFarewellPause = 4500;

// The box: rows 9 to 14, columns 24 to 55, 30 wide inside.
constexpr int kInside = 30;

// The two message rows: blanks after the wall, then the text in its own colour, padded so the
// right wall stands at column 55.
struct Message {
  int row;
  int lead;
  int color;
  std::string_view text;
};
constexpr Message kMessages[] = {
    {11, 5, 3, "Thank-You for using      "},
    {12, 6, 11, "Quarvelin Algebra       "},
};

void drawEdge(Console& con, int row, int left, int right) {
  frame::drawEdge(con, row, 24, left, kInside, frame::kRule, right);
  con.printLine();
}

void drawBlankRow(Console& con, int row) {
  con.locate(row, 24);
  con.print(Console::chr(frame::kWall));
  con.spaces(kInside);
  con.printLine(Console::chr(frame::kWall));
}

}  // namespace

void showFarewell(Program& program) {
  Console& con = program.con;
  const bool colour = program.adapterType == kCga || program.adapterType == kEgaVga;

  if (program.adapterType == kCga) con.color(7);
  con.cls();
  if (colour) con.color(15);
  fillShade(con);

  drawEdge(con, 9, frame::kTopLeft, frame::kTopRight);
  drawBlankRow(con, 10);
  for (const Message& message : kMessages) {
    con.locate(message.row, 24);
    con.print(Console::chr(frame::kWall));
    con.spaces(message.lead);
    if (colour) con.color(message.color);
    con.print(message.text);
    if (colour) con.color(15);
    con.printLine(Console::chr(frame::kWall));
  }
  drawBlankRow(con, 13);
  drawEdge(con, 14, frame::kBottomLeft, frame::kBottomRight);

  // A band two columns wide down the right side, then a row under the box.
  for (int row = 10; row <= 15; ++row) {
    con.locate(row, 56);
    con.print(frame::shadow(2));
  }
  con.locate(15, 25);
  con.print(frame::shadow(31));

  con.pause(kFarewellPause);
  // The learner is left on a clear text screen, out of the graphics mode.
  con.selectTextScreen();
  con.cls();
}

}  // namespace qa
