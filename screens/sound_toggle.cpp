#include <string_view>

#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

using boxkit::kKeep;
using boxkit::Piece;

// The two choices on rows 11 and 12. The plain look puts one blank before the digit and four
// after it, 22 wide in all, one short of the rules, so its walls stand one column inside its
// corners.
struct Choice {
  int row;
  std::string_view digit;
  std::string_view colourLabel;
  std::string_view plainLabel;
};
constexpr Choice kChoices[] = {
    {11, "1", "   Sound ON         ", "    Sound ON      "},
    {12, "2", "   Sound OFF        ", "    Sound OFF     "},
};

constexpr Piece kColourHeading[] = {{13, "     Sound Toggle      "}};
// Two wider than the box, so the plain heading's wall and shadow stand two columns out.
constexpr Piece kPlainHeading[] = {{kKeep, "     Sound Toggle        "}};
constexpr Piece kChooseOne[] = {{kKeep, " Choose One:           "}};

// What sets the two looks apart besides the colours. The plain look has no line of its own on
// row 14: the entry stands on the shade.
struct ToggleLook {
  boxkit::Look look;
  boxkit::Pieces heading;
  std::string_view choiceLead;
  bool chooseOneRow;
};
constexpr ToggleLook kColourToggle = {boxkit::colourLook(15), kColourHeading, "", true};
constexpr ToggleLook kPlainToggle = {boxkit::kPlainLook, kPlainHeading, " ", false};

// The box stands where the main menu's item box stands: corners in columns 28 and 52, rows 8
// to 15, 23 wide inside, its shadow on row 16. The colour look clears in the colours the screen
// before left and shades in white on blue; the plain look sets no colour at all.
void drawToggle(Console& con, const ToggleLook& toggle) {
  const bool colour = toggle.look.colour;
  con.cls();
  if (colour) con.color(15, 1);
  fillShade(con);

  const boxkit::Box box(con, 28, 23, toggle.look);
  box.edge(8, boxkit::kTop);
  box.row(9, toggle.heading, 2);
  box.edge(10, boxkit::kDivider, 2);
  SpokenMenu spoken{boxkit::words(toggle.heading), {}};
  for (const Choice& choice : kChoices) {
    const Piece item[] = {{kKeep, toggle.choiceLead},
                          {5, "<"},
                          {15, choice.digit},
                          {5, ">"},
                          {15, colour ? choice.colourLabel : choice.plainLabel}};
    box.row(choice.row, item, 2);
    spoken.choices.push_back(
        boxkit::choiceOf(choice.digit, colour ? choice.colourLabel : choice.plainLabel));
  }
  box.edge(13, boxkit::kDivider, 2);
  if (toggle.chooseOneRow) box.row(14, kChooseOne, 2);
  box.edge(15, boxkit::kBottom, 2);
  boxkit::shadowRow(con, 16, 29, 26);
  con.say(spoken);
  // The plain look asks with its question mark alone, on the shade.
  con.say(SpokenQuestion{
      toggle.chooseOneRow ? boxkit::words(kChooseOne) : "", Awaits::Number, {"1", "2"}});
}

}  // namespace

void showSoundToggle(Program& program) {
  Console& con = program.con;
  const bool plain = program.adapterType.monochrome();
  drawToggle(con, plain ? kPlainToggle : kColourToggle);
  // The entry follows "Choose One:" on row 14. Any number is kept as typed, even outside 1
  // and 2; the console refuses what is not a number and asks again.
  con.locate(14, 41);
  program.soundSetting = con.inputNumber(" ", plain);
}

}  // namespace qa
