#include "frontends/web/spoken_words.h"

#include <string>
#include <variant>

#include "console/spoken_words.h"

namespace qa::web {

namespace {

// The table beside the picture is there to walk cell by cell; the live region reads each row
// with every count tied to its column.
std::string tableOf(const SpokenTable& s) {
  std::string table = heard(s.caption) + '\t' + heard(s.corner);
  for (const std::string& column : s.columns) table += '\t' + heard(column);
  for (const SpokenRow& row : s.rows) {
    table += '\n' + heard(row.header);
    for (const std::string& cell : row.cells) table += '\t' + heard(cell);
  }
  return table;
}

}  // namespace

PageWords pageWords(const Spoken& spoken) {
  PageWords words{heardLines(spoken), {}, false};
  if (const auto* table = std::get_if<SpokenTable>(&spoken)) words.table = tableOf(*table);
  words.keepsTable = std::holds_alternative<SpokenQuestion>(spoken);
  return words;
}

}  // namespace qa::web
