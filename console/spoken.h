// What the program says for a learner who cannot see the screen: each screen tells the console
// what it means (a problem, a message, a question, a menu, a table) as plain data, and a device
// that can speak reads it out in the order it was said. Texts are CP437 bytes, as printed.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qa {

// Words on the screen that are neither a question nor an answer: a title, a heading, the lines
// of the instructions, the farewell.
struct SpokenText {
  std::vector<std::string> lines;
  bool operator==(const SpokenText&) const = default;
};

// A problem in full, as it stands on the screen for this try: its number, its heading and the
// lines that give A and C. Said again on every try, even when the screen looks the same.
struct SpokenProblem {
  int tryNumber = 1;
  std::vector<std::string> lines;
  bool operator==(const SpokenProblem&) const = default;
};

// What the program answers to an answer: "You are Correct!", "Sorry, You were wrong!", or the
// console's "Redo from start".
struct SpokenMessage {
  std::string text;
  bool operator==(const SpokenMessage&) const = default;
};

// The right value, given after the third wrong answer: the missed text and the value.
struct SpokenRightAnswer {
  std::string text;
  std::string value;
  bool operator==(const SpokenRightAnswer&) const = default;
};

// What a question waits for.
enum class Awaits {
  Number,  // a number, ended with Enter
  Line,    // a line of text, ended with Enter
  Enter,   // the Enter key alone
  Choice,  // one key of the choices said with it
};

// A question and what it waits for; `choices` are the keys that answer a Choice, or the
// answers that a Line question names ("Y", "N").
struct SpokenQuestion {
  SpokenQuestion(std::string question, Awaits awaited, std::vector<std::string> answers = {})
      : text(std::move(question)), awaits(awaited), choices(std::move(answers)) {}
  std::string text;
  Awaits awaits;
  std::vector<std::string> choices;
  bool operator==(const SpokenQuestion&) const = default;
};

// A choice: the key that picks it, and the choice as it reads, its key included ("1.) CGA").
struct SpokenChoice {
  std::string key;
  std::string text;
  bool operator==(const SpokenChoice&) const = default;
};

// A menu: its title and its choices in the order shown, each with the key that picks it.
struct SpokenMenu {
  std::string title;
  std::vector<SpokenChoice> choices;
  bool operator==(const SpokenMenu&) const = default;
};

struct SpokenRow {
  std::string header;
  std::vector<std::string> cells;
  bool operator==(const SpokenRow&) const = default;
};

// A table: a caption, the header over the row headers, the column headers, and one row a
// header and a cell under every column header.
struct SpokenTable {
  std::string caption;
  std::string corner;
  std::vector<std::string> columns;
  std::vector<SpokenRow> rows;
  bool operator==(const SpokenTable&) const = default;
};

// A character of a line being typed, echoed as the learner types it, or the one that Backspace
// has just erased: the key's own name is heard, as a screen reader echoes keys.
struct SpokenKey {
  char character = ' ';
  bool erased = false;
  bool operator==(const SpokenKey&) const = default;
};

using Spoken = std::variant<SpokenText, SpokenProblem, SpokenMessage, SpokenRightAnswer,
                            SpokenQuestion, SpokenMenu, SpokenTable>;

}  // namespace qa
