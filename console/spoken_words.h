// The words a learner who cannot see the screen hears for what a screen said: the same lines
// for the page's screen reader and for the programs that speak for themselves.
#pragma once

#include <string>
#include <vector>

#include "console/spoken.h"

namespace qa {

// What `spoken` is heard as, in UTF-8, its lines in the order the screen shows them, runs of
// blanks as one and no empty line:
// - a problem with its signs in words ("PROBLEM number 1", "IF A equals 15 and C equals 3 then",
//   "A divided by B equals C", "minus 6"): speech engines pass over "=", "#" and "÷" at the low
//   punctuation levels that screen readers use for new text;
// - a question, then what answers it on a line of its own: "(a number, then Enter)",
//   "(Y or N, then Enter)", "(press 1 to 6)", "(Enter)";
// - a menu, its title then its choices;
// - the results, the caption then one line a row with each count after its column's header:
//   "SUBTRACTION: 1st TRY 1, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 1".
std::vector<std::string> heardLines(const Spoken& spoken);

// Lines as one message to say: a line that ends without a stop of its own gets one, so a voice
// pauses between lines as the eye does: "PROBLEM number 1. IF A equals 15 and C equals 3 then.
// what does B Equal: (a number, then Enter)".
std::string spokenMessage(const std::vector<std::string>& lines);

// A text as it is heard: UTF-8, its runs of blanks as one, none at either end.
std::string heard(const std::string& cp437);

}  // namespace qa
