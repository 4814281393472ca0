// The words a learner hears for each thing the program says, the same wherever it is heard: the
// page's screen reader and the programs that speak for themselves. Texts in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "console/spoken.h"

namespace qa {

// A CP437 text as words in UTF-8, runs of blanks as one: the layout's padding means nothing to
// the ear.
std::string heard(const std::string& cp437);

// The lines heard, in order and without empty ones: a question then what it waits for, a menu
// its title then one line a choice, a table its caption then one line a row with each count tied
// to its column.
std::vector<std::string> heardLines(const Spoken& spoken);

}  // namespace qa
