/*
 * Turns each kind of thing a screen can say into the UTF-8 lines a listener hears, and joins such
 * lines into one message. `heardLines` picks the `Words` overload for the kind held, which builds
 * its lines as CP437 text and hands them to `Lines`. There `heard` converts each line and squeezes
 * its blanks, so signs must be put in words before that step. `spokenMessage` takes lines that are
 * already UTF-8 and converts nothing.
 */
#include "console/spoken_words.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "console/screen_text.h"

namespace qa {

namespace {

// A CP437 byte, so it matches only before the text becomes UTF-8, where the sign takes two bytes.
constexpr char kDivisionSign = '\xF6';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A problem's signs in words. A "-" is a minus only before a number and after a blank or a
// sign: the one between "Algebra" and "Subtraction" stands between blanks.
std::string signsInWords(const std::string& text) {
  std::string words;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Past either end a blank stands in, so "-6" at the start of a line reads as minus 6, while
    // the "-" in "3-2" stays as it is.
    const char next = i + 1 < text.size() ? text[i + 1] : ' ';
    const char before = i > 0 ? text[i - 1] : ' ';
    if (c == '=') {
      // The blanks around each word may double those in the text, as in "A = 15"; `heard` makes
      // them one again.
      words += " equals ";
    } else if (c == '#') {
      words += " number ";
    } else if (c == kDivisionSign) {
      words += " divided by ";
    } else if (c == '-' && (isDigit(next) || next == '.') && (before == ' ' || before == '=')) {
      words += " minus ";
    } else {
      words += c;
    }
  }
  return words;
}

// Y or N; 1, 2 or 3 read as "1 to 3": a run of keys in a row says its ends.
std::string listed(const std::vector<std::string>& items) {
  // Two keys stay "1 or 2". The length test comes before the first character is read, so an empty
  // item ends the run, as does "10" after "9".
  bool run = items.size() >= 3;
  for (std::size_t i = 0; run && i < items.size(); ++i) {
    run = items[i].size() == 1 && isDigit(items[i][0]) &&
          (i == 0 || items[i][0] == items[i - 1][0] + 1);
  }
  if (run) return items.front() + " to " + items.back();
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

// What answers a question, in words, after the question's own.
std::string answeredBy(const SpokenQuestion& q) {
  std::string text = "(";
  switch (q.awaits) {
    case Awaits::Number:
      text += q.choices.empty() ? "a number" : listed(q.choices);
      text += ", then Enter";
      break;
    case Awaits::Line:
      text += q.choices.empty() ? "type" : listed(q.choices);
      text += ", then Enter";
      break;
    case Awaits::Enter:
      text += "Enter";
      break;
    case Awaits::Choice:
      text += "press ";
      text += listed(q.choices);
      break;
  }
  text += ')';
  return text;
}

class Lines {
 public:
  Lines& add(const std::string& cp437) {
    std::string line = heard(cp437);
    // A line of blanks alone comes back empty from `heard` and is dropped here.
    if (!line.empty()) lines_.push_back(std::move(line));
    return *this;
  }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// `std::visit` needs an overload for every alternative of `Spoken`, so a new kind without one does
// not compile.
struct Words {
  std::vector<std::string> operator()(const SpokenText& s) const {
    Lines lines;
    for (const std::string& line : s.lines) lines.add(line);
    return lines.take();
  }
  std::vector<std::string> operator()(const SpokenProblem& s) const {
    Lines lines;
    for (const std::string& line : s.lines) lines.add(signsInWords(line));
    return lines.take();
  }
  std::vector<std::string> operator()(const SpokenMessage& s) const {
    return Lines().add(s.text).take();
  }
  std::vector<std::string> operator()(const SpokenRightAnswer& s) const {
    return Lines().add(s.text + " " + signsInWords(s.value)).take();
  }
  std::vector<std::string> operator()(const SpokenQuestion& s) const {
    return Lines().add(s.text).add(answeredBy(s)).take();
  }
  std::vector<std::string> operator()(const SpokenMenu& s) const {
    Lines lines;
    lines.add(s.title);
    for (const SpokenChoice& choice : s.choices) lines.add(choice.text);
    return lines.take();
  }
  std::vector<std::string> operator()(const SpokenTable& s) const {
    Lines lines;
    lines.add(s.caption);
    for (const SpokenRow& row : s.rows) {
      std::string line = row.header + ":";
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (i > 0) line += ',';
        // A cell beyond the last column header is still said, without a name before it.
        if (i < s.columns.size()) line += " " + s.columns[i];
        line += " " + row.cells[i];
      }
      lines.add(line);
    }
    return lines.take();
  }
};

}  // namespace

std::vector<std::string> heardLines(const Spoken& spoken) { return std::visit(Words{}, spoken); }

std::string spokenMessage(const std::vector<std::string>& lines) {
  static constexpr std::string_view kStops = ".:!?;,";
  std::string text;
  for (const std::string& line : lines) {
    // The empty test also guards `back()`, which needs at least one character.
    if (!text.empty()) text += kStops.find(text.back()) == std::string_view::npos ? ". " : " ";
    text += line;
  }
  return text;
}

std::string heard(const std::string& cp437) {
  // Kept in place: each character moves at most back to where the last one kept ended.
  std::string words = utf8FromCp437(cp437);
  std::size_t kept = 0;
  for (const char c : words) {
    if (c == ' ' && (kept == 0 || words[kept - 1] == ' ')) continue;
    words[kept++] = c;
  }
  // Runs are already down to one blank, so at most one is left at the end: " A  B " keeps "A B ",
  // then "A B".
  if (kept > 0 && words[kept - 1] == ' ') --kept;
  words.resize(kept);
  return words;
}

}  // namespace qa
