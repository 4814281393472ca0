#include "screens/box_kit.h"
#include "screens/screens.h"

namespace qa {

namespace {

// Column 80 and rows 24 and 25 stay blank: the shade never reaches the screen's last column,
// and its last line end leaves the cursor on row 24 without scrolling.
constexpr int kShadeRows = 23;
constexpr int kShadeWidth = 79;

}  // namespace

void fillShade(Console& con) {
  for (int row = 1; row <= kShadeRows; ++row)
    con.printLine(Console::repeat(kShadeWidth, boxkit::kShade));
}

}  // namespace qa
