#include "console/spoken_words.h"

#include <string_view>
#include <variant>

#include "console/screen_text.h"

namespace qa {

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

namespace {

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

// What the question waits for, after the question's own words.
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

std::vector<std::string> nonEmpty(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    std::string line = heard(text);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

struct Lines {
  std::vector<std::string> operator()(const SpokenText& s) const { return nonEmpty(s.lines); }
  std::vector<std::string> operator()(const SpokenProblem& s) const { return nonEmpty(s.lines); }
  std::vector<std::string> operator()(const SpokenMessage& s) const { return nonEmpty({s.text}); }
  std::vector<std::string> operator()(const SpokenRightAnswer& s) const {
    return nonEmpty({s.text + " " + s.value});
  }
  std::vector<std::string> operator()(const SpokenQuestion& s) const {
    return nonEmpty({s.text, waitsFor(s)});
  }
  std::vector<std::string> operator()(const SpokenMenu& s) const {
    std::vector<std::string> lines = nonEmpty({s.title});
    for (const SpokenChoice& choice : s.choices) lines.push_back(heard(choice.text));
    return lines;
  }
  std::vector<std::string> operator()(const SpokenTable& s) const {
    std::vector<std::string> lines = nonEmpty({s.caption});
    for (const SpokenRow& row : s.rows) {
      std::string line = heard(row.header) + ":";
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const std::string column = i < s.columns.size() ? heard(s.columns[i]) : std::string();
        line += (i == 0 ? " " : ", ") + column + " " + heard(row.cells[i]);
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }
};

}  // namespace

std::vector<std::string> heardLines(const Spoken& spoken) { return std::visit(Lines{}, spoken); }

}  // namespace qa
