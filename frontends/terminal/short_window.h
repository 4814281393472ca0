// A terminal with fewer rows than the console's 25: most screens leave their top or bottom
// rows blank, so the rows that hold anything (text, a colour of their own, the cursor) are
// shown where they all fit.
#pragma once

#include <optional>

#include "console/device.h"
#include "frontends/terminal/cell_choice.h"

namespace qa::term {

// Where the console's first row stands in a terminal of `rows` rows (0 or less: the rows above
// are off its top) so that every row of `cells` that holds a character other than a blank or a
// blank in another background than the screen's (the commonest among its blanks), and the
// cursor's, shows: from the top where they all fit there, else as little shifted as they
// need. Where they span more than `rows`: on a terminal one row short, rows 2 to 25; on a lower
// one, nothing.
std::optional<int> shortWindowOrigin(const ShownCells& cells, const CursorView& cursor, int rows);

}  // namespace qa::term
