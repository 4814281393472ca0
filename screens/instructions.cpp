#include <string>
#include <string_view>

#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

using boxkit::kKeep;
using boxkit::Piece;

// The three steps of a session. The colour look numbers them "<1>" in its own colours; the
// plain texts carry their own numbers, and their odd spellings (two full stops, "Main Menu")
// are what a monochrome learner has always read.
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

// The question: each piece in its own colour, the bracket right after the word. The answer is
// echoed in the last colour, light cyan.
constexpr Piece kColourQuestion[] = {
    {10, "Would you like Instructions"}, {11, "["}, {7, "Y"}, {5, "/"}, {7, "N"}, {11, "]"},
};
constexpr Piece kPlainQuestion[] = {{kKeep, "Would you like instructions [Y/N]"}};

// The heading's stars: light green, magenta, cyan from the outside in.
constexpr std::string_view kHeadingText = " Instructions ";
constexpr Piece kHeading[] = {
    {10, "*"}, {5, "*"}, {3, "*"}, {7, kHeadingText}, {3, "*"}, {5, "*"}, {10, "*"},
};
constexpr std::string_view kClosingText = "PRESS THE ENTER KEY FOR THE MAIN MENU.";
constexpr Piece kClosing[] = {{13, kClosingText}};

// What sets the two looks apart besides the colours: the question's text and the closing's row.
struct InstructionsLook {
  boxkit::Look look;
  boxkit::Pieces question;
  int closingRow;
};
constexpr InstructionsLook kColourInstructions = {boxkit::kColourLook, kColourQuestion, 10};
constexpr InstructionsLook kPlainInstructions = {boxkit::kPlainLook, kPlainQuestion, 15};

bool wantsInstructions(Console& con, const InstructionsLook& look) {
  con.cls();
  con.locate(12, 4);
  boxkit::printPieces(con, look.question, look.look);
  con.say(SpokenQuestion{boxkit::words(look.question), Awaits::Line, {"Y", "N"}});
  const std::string answer = con.inputText("");
  return answer != "N" && answer != "n";
}

void drawInstructions(Console& con, const InstructionsLook& look) {
  con.cls();
  con.locate(1, 25);
  boxkit::printPieces(con, kHeading, look.look);
  con.printLine();
  SpokenText spoken{{boxkit::words(kHeadingText)}};
  for (const Item& item : kItems) {
    con.locate(item.row, 1);
    const Piece colourItem[] = {{5, "<"}, {11, item.digit}, {5, ">"}, {15, item.colourText}};
    const Piece plainItem[] = {{kKeep, item.plainText}};
    boxkit::printPieces(con, look.look.colour ? boxkit::Pieces(colourItem) : plainItem, look.look);
    con.printLine();
    // The colour look's "<1>" is heard as the number it stands for.
    spoken.lines.push_back(look.look.colour
                               ? std::string(item.digit) + " " + std::string(item.colourText)
                               : std::string(item.plainText));
  }
  con.locate(look.closingRow, 1);
  boxkit::printPieces(con, kClosing, look.look);
  con.printLine();
  con.say(spoken);
  con.say(SpokenQuestion{std::string(kClosingText), Awaits::Enter});
}

}  // namespace

void showInstructions(Program& program) {
  const bool colour = program.adapterType.colour();
  const InstructionsLook& look = colour ? kColourInstructions : kPlainInstructions;
  if (!wantsInstructions(program.con, look)) return;
  drawInstructions(program.con, look);
  // Only Enter leads on; every other key is taken and forgotten.
  while (program.con.waitKey() != Key::character(keys::kEnter)) {
  }
}

}  // namespace qa
