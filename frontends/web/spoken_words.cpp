#include "frontends/web/spoken_words.h"

#include <string>
#include <variant>

#include "console/spoken_words.h"

namespace qa::web {

namespace {

struct ForPage {
  PageWords operator()(const SpokenText&) const { return {}; }
  PageWords operator()(const SpokenProblem&) const { return {}; }
  PageWords operator()(const SpokenMessage&) const { return {}; }
  PageWords operator()(const SpokenRightAnswer&) const { return {}; }
  // A question belongs to the screen shown.
  PageWords operator()(const SpokenQuestion&) const {
    PageWords words;
    words.keepsTable = true;
    return words;
  }
  PageWords operator()(const SpokenMenu&) const {
    PageWords words;
    words.form = PageWords::Form::List;
    return words;
  }
  // The live region reads each row with every count tied to its column; the table beside the
  // picture is there to walk cell by cell.
  PageWords operator()(const SpokenTable& s) const {
    PageWords words;
    std::string table = heard(s.caption) + '\t' + heard(s.corner);
    for (const std::string& column : s.columns) table += '\t' + heard(column);
    for (const SpokenRow& row : s.rows) {
      table += '\n' + heard(row.header);
      for (const std::string& cell : row.cells) table += '\t' + heard(cell);
    }
    words.table = std::move(table);
    return words;
  }
};

}  // namespace

// The words every listener hears, in the form the page shows them.
PageWords pageWords(const Spoken& spoken) {
  PageWords words = std::visit(ForPage{}, spoken);
  words.lines = heardLines(spoken);
  return words;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace qa::web
