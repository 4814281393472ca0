// What the page's screen reader hears of what the program says: the lines for the live region,
// and the results as a table beside the picture. Texts in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "console/spoken.h"

namespace qa::web {

struct PageWords {
  // As every front-end says it (heardLines).
  std::vector<std::string> lines;
  // The results table beside the picture, when this is one: a row a line, its cells apart by a
  // tab; the first row holds the caption, the corner header and the column headers, every
  // other a row header and its cells. Empty for anything else said, which takes the table
  // away, except a question, which belongs to the screen shown and keeps it.
  std::string table;
  bool keepsTable = false;
};

PageWords pageWords(const Spoken& spoken);

}  // namespace qa::web
