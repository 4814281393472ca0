#include <string_view>

#include "console/nearest_whole.h"
#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

using boxkit::kKeep;
using boxkit::Piece;

// The six entries, key 1 on row 9 to key 6 on row 14. The plain labels are two columns wider
// than the colour ones, so the plain look's right walls stand out past its corners.
struct Entry {
  int row;
  std::string_view key;
  std::string_view colourLabel;
  std::string_view plainLabel;
};
constexpr Entry kEntries[] = {
    {9, "1", "Addition         ", "Addition           "},
    {10, "2", "Subtraction      ", "Subtraction        "},
    {11, "3", "Multiplication   ", "Multiplication     "},
    {12, "4", "Division         ", "Division           "},
    {13, "5", "Toggle Sound     ", "Toggle Sound       "},
    {14, "6", "End Program      ", "End Program        "},
};

// The colour header from column 25: four chevrons in magenta, red, cyan and light cyan from
// the outside in, the title, three chevrons back.
constexpr Piece kColourHeader[] = {
    {5, " >"},  {4, ">"}, {3, ">"},   {11, "> "}, {13, "Quarveline Algebra"},
    {11, " <"}, {3, "<"}, {4, "<  "},
};
constexpr Piece kPlainHeader[] = {{kKeep, ">>>> Quarvelene Algebra <<<<    "}};

// What sets the two looks apart besides the colours: the header's text and the title it spells
// between its chevrons, and where the shadow under the menu box starts.
struct MenuLook {
  boxkit::Look look;
  boxkit::Pieces header;
  std::string_view title;
  int shadowCol;
  int shadowWidth;
};
constexpr MenuLook kColourMenu = {boxkit::colourLook(15), kColourHeader, kColourHeader[4].text, 28,
                                  27};
constexpr MenuLook kPlainMenu = {boxkit::kPlainLook, kPlainHeader, "Quarvelene Algebra", 29, 26};

// The plain look sets no colour at all: it is drawn in whatever colours the screen before left.
void drawMenu(Console& con, const MenuLook& menu) {
  const bool colour = menu.look.colour;
  if (colour) con.color(15, 1);
  con.cls();
  fillShade(con);

  // Header box: rows 3 to 5 from column 24, 30 wide inside, its shadow from column 25.
  const boxkit::Box header(con, 24, 30, menu.look);
  header.edge(3, boxkit::kTop);
  header.row(4, menu.header, 2);
  header.edge(5, boxkit::kBottom, 2);
  boxkit::shadowRow(con, 6, 25, 33);

  // Menu box: rows 8 to 15 from column 28, 23 wide inside.
  const boxkit::Box box(con, 28, 23, menu.look);
  box.edge(8, boxkit::kTop);
  SpokenMenu spoken{std::string(menu.title), {}};
  for (const Entry& entry : kEntries) {
    const std::string_view label = colour ? entry.colourLabel : entry.plainLabel;
    const Piece item[] = {{5, "  <"}, {15, entry.key}, {5, "> "}, {15, label}};
    box.row(entry.row, item, 2);
    spoken.choices.push_back(boxkit::choiceOf(entry.key, label));
  }
  box.edge(15, boxkit::kBottom, 2);
  boxkit::shadowRow(con, 16, menu.shadowCol, menu.shadowWidth);
  con.say(spoken);
  // The screen shows no question: the keys that answer it are said all the same.
  con.say(SpokenQuestion{"", Awaits::Choice, {"1", "2", "3", "4", "5", "6"}});
}

// Any key that is not a digit 1 to 6 (letters, Enter, arrows, function keys) is taken and
// forgotten; the menu just goes on waiting.
int readChoice(Console& con) {
  for (;;) {
    const float value = Console::numberValue(con.waitKey().text());
    if (value >= 1 && value <= 6) return static_cast<int>(nearestWhole(value));
  }
}

}  // namespace

int showMainMenu(Program& program) {
  drawMenu(program.con, program.adapterType.graphics() ? kColourMenu : kPlainMenu);
  return readChoice(program.con);
}

}  // namespace qa
