#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

using boxkit::kKeep;
using boxkit::Piece;

constexpr int kFarewellPause = 4500;

// The two message rows: blanks after the wall, then the text in its own colour, padded so the
// right wall stands at column 55.
constexpr Piece kThanks[] = {{kKeep, "     "}, {3, "Thank-You for using      "}};
constexpr Piece kProgramName[] = {{kKeep, "      "}, {11, "Quarvelin Algebra       "}};

// The box: rows 9 to 14, columns 24 to 55, 30 wide inside. Its shadow comes after it.
void drawBox(Console& con, boxkit::Look look) {
  const boxkit::Box box(con, 24, 30, look);
  box.edge(9, boxkit::kTop);
  box.blankRow(10);
  box.row(11, kThanks);
  box.row(12, kProgramName);
  box.blankRow(13);
  box.edge(14, boxkit::kBottom);
}

// A band two columns wide down the right side, then a row under the box.
void drawShadow(Console& con) {
  for (int row = 10; row <= 15; ++row) {
    con.locate(row, 56);
    con.print(boxkit::shadow(2));
  }
  con.locate(15, 25);
  con.print(boxkit::shadow(31));
}

}  // namespace

void showFarewell(Program& program) {
  Console& con = program.con;
  const bool colour = program.adapterType.colour();

  if (program.adapterType.colourText()) con.color(7);
  con.cls();
  if (colour) con.color(15);
  fillShade(con);
  drawBox(con, colour ? boxkit::colourLook(15) : boxkit::kPlainLook);
  drawShadow(con);
  con.say(SpokenText{{boxkit::words(kThanks), boxkit::words(kProgramName)}});

  con.pause(kFarewellPause);
  // The learner is left on a clear text screen, out of the graphics mode.
  con.selectTextScreen();
  con.cls();
}

}  // namespace qa
