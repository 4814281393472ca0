#include <span>
#include <string>
#include <string_view>

#include "screens/screens.h"

namespace qa {

namespace {

// The three steps of a session. The plain texts carry their own numbers, and their odd
// spellings (two full stops, "Main Menu") are what a monochrome learner has always read.
struct Item {
  int row;
  std::string_view digit;
  std::string_view colourText;
  std::string_view plainText;
};
constexpr Item kItems[] = {
    {3, "1", "Select the type of problems. There are four from the main menu.",
     "1. Select the type of problems. There are four from the main menu.."},
    {5, "2", "Choose the number of problems you want to do.",
     "2. Choose the number of problems you want to do."},
    {7, "3", "Return to the main menu for another selection or to end the tutorial.",
     "3. Return to the Main Menu for another selection or to end the tutorial."},
};

constexpr std::string_view kClosing = "PRESS THE ENTER KEY FOR THE MAIN MENU.";

// Colour look of the question: each piece in its own colour, the bracket right after the
// word. The answer is echoed in the last colour, light cyan.
struct Piece {
  int color;
  std::string_view text;
};
constexpr Piece kColourQuestion[] = {
    {10, "Would you like Instructions"}, {11, "["}, {7, "Y"}, {5, "/"}, {7, "N"}, {11, "]"},
};
constexpr std::string_view kPlainQuestion = "Would you like instructions [Y/N]";

// The heading's stars: light green, magenta, cyan from the outside in.
constexpr Piece kColourHeading[] = {
    {10, "*"}, {5, "*"}, {3, "*"}, {7, " Instructions "}, {3, "*"}, {5, "*"}, {10, "*"},
};
constexpr std::string_view kPlainHeading = "*** Instructions ***";

void printPieces(Console& con, std::span<const Piece> pieces) {
  for (const Piece& piece : pieces) {
    con.color(piece.color);
    con.print(piece.text);
  }
}

bool wantsInstructions(Program& program, bool colour) {
  Console& con = program.con;
  con.cls();
  con.locate(12, 4);
  if (colour) {
    printPieces(con, kColourQuestion);
  } else {
    con.print(kPlainQuestion);
  }
  const std::string answer = con.inputText("");
  return answer != "N" && answer != "n";
}

void drawColourInstructions(Console& con) {
  con.cls();
  con.locate(1, 25);
  printPieces(con, kColourHeading);
  con.printLine();
  for (const Item& item : kItems) {
    con.locate(item.row, 1);
    const Piece number[] = {{5, "<"}, {11, item.digit}, {5, ">"}};
    printPieces(con, number);
    con.color(15);
    con.printLine(item.colourText);
  }
  con.locate(10, 1);
  con.color(13);
  con.printLine(kClosing);
}

void drawPlainInstructions(Console& con) {
  con.cls();
  con.locate(1, 25);
  con.printLine(kPlainHeading);
  for (const Item& item : kItems) {
    con.locate(item.row, 1);
    con.printLine(item.plainText);
  }
  con.locate(15, 1);
  con.printLine(kClosing);
}

}  // namespace

void showInstructions(Program& program) {
  const bool colour = program.adapterType == kCga || program.adapterType == kEgaVga;
  if (!wantsInstructions(program, colour)) return;
  if (colour) {
    drawColourInstructions(program.con);
  } else {
    drawPlainInstructions(program.con);
  }
  // Only Enter leads on; every other key is taken and forgotten.
  while (program.con.waitKey() != Key::character(keys::kEnter)) {
  }
}

}  // namespace qa
