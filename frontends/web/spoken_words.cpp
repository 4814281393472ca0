#include "frontends/web/spoken_words.h"

#include <string>
#include <string_view>
#include <variant>

#include "console/screen_text.h"

namespace qa::web {

namespace {

// The words in UTF-8, runs of blanks as one: the layout's padding means nothing to the ear.
std::string heard(const std::string& cp437) {
  // Kept in place: each character moves at most back to where the last one kept ended.
  std::string words = utf8FromCp437(cp437);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    if (c == ' ' && (kept == 0 || words[kept - 1] == ' ')) continue;
    words[kept++] = c;
  }
  if (kept > 0 && words[kept - 1] == ' ') --kept;
  words.resize(kept);
  return words;
}

std::string listed(const std::vector<std::string>& items, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : ", ";
    text += items[i];
  }
  return text;
}

// The choices between an opening and a closing text. Built by appending: GCC 12's optimiser
// warns falsely (-Wrestrict) on a text literal added to the front of a string.
std::string choicesBetween(const SpokenQuestion& q, std::string_view open, std::string_view close) {
  std::string text(open);
  text += listed(q.choices, " or ");
  text += close;
  return text;
}

// What the question waits for, in the page's words, after the question's own.
std::string waitsFor(const SpokenQuestion& q) {
  switch (q.awaits) {
    case Awaits::Number:
      return "(a number, then Enter)";
    case Awaits::Line:
      return q.choices.empty() ? "(type, then Enter)" : choicesBetween(q, "(", ", then Enter)");
    case Awaits::Enter:
      return "(Enter)";
    case Awaits::Choice:
      return choicesBetween(q, "(press ", ")");
  }
  return {};
}

struct ForPage {
  static PageWords lines(const std::vector<std::string>& texts) {
    PageWords words;
    for (const std::string& text : texts) {
      std::string line = heard(text);
      if (!line.empty()) words.lines.push_back(std::move(line));
    }
    return words;
  }
  PageWords operator()(const SpokenText& s) const { return lines(s.lines); }
  PageWords operator()(const SpokenProblem& s) const { return lines(s.lines); }
  PageWords operator()(const SpokenMessage& s) const { return lines({s.text}); }
  PageWords operator()(const SpokenRightAnswer& s) const { return lines({s.text + " " + s.value}); }
  // The question as it reads, then what it waits for on a line of its own.
  PageWords operator()(const SpokenQuestion& s) const {
    PageWords words = lines({s.text, waitsFor(s)});
    words.keepsTable = true;
    return words;
  }
  PageWords operator()(const SpokenMenu& s) const {
    PageWords words = lines({s.title});
    words.form = PageWords::Form::List;
    for (const SpokenChoice& choice : s.choices) words.lines.push_back(heard(choice.text));
    return words;
  }
  // The live region reads each row with every count tied to its column; the table beside the
  // picture is there to walk cell by cell.
  PageWords operator()(const SpokenTable& s) const {
    PageWords words = lines({s.caption});
    std::string table = heard(s.caption) + '\t' + heard(s.corner);
    for (const std::string& column : s.columns) table += '\t' + heard(column);
    for (const SpokenRow& row : s.rows) {
      std::string line = heard(row.header) + ":";
      table += '\n' + heard(row.header);
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const std::string column = i < s.columns.size() ? heard(s.columns[i]) : std::string();
        line += (i == 0 ? " " : ", ") + column + " " + heard(row.cells[i]);
        table += '\t' + heard(row.cells[i]);
      }
      words.lines.push_back(std::move(line));
    }
    words.table = std::move(table);
    return words;
  }
};

}  // namespace

PageWords pageWords(const Spoken& spoken) { return std::visit(ForPage{}, spoken); }

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace qa::web
