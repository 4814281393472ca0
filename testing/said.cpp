/*
 * Turns the things a scripted run said into plain lines, so that tests can compare them with a
 * list of strings. said walks the device's record in order and hands each entry to describe, which
 * lets std::visit choose the Describer overload for the kind held. The overloads build their lines
 * with joined.
 */
#include "testing/said.h"

namespace qa {

namespace {

// The separator depends on the text so far, not on the position, so empty parts at the start leave
// no trace: {"", "a"} gives "a", while {"a", ""} gives "a | ".
std::string joined(const std::vector<std::string>& parts, const char* between = " | ") {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

const char* awaitsName(Awaits awaits) {
  switch (awaits) {
    case Awaits::Number:
      return "number";
    case Awaits::Line:
      return "line";
    case Awaits::Enter:
      return "Enter";
    case Awaits::Choice:
      return "choice";
  }
  // Reached only by a value outside the four cases above; without it the function would end with
  // no result.
  return "?";
}

struct Describer {
  std::string operator()(const SpokenText& s) const { return "text: " + joined(s.lines); }
  std::string operator()(const SpokenProblem& s) const {
    return "problem, try " + std::to_string(s.tryNumber) + ": " + joined(s.lines);
  }
  std::string operator()(const SpokenMessage& s) const { return "message: " + s.text; }
  std::string operator()(const SpokenRightAnswer& s) const {
    return "right answer: " + s.text + "[" + s.value + "]";
  }
  std::string operator()(const SpokenQuestion& s) const {
    std::string text = std::string("question, ") + awaitsName(s.awaits) + ": " + s.text;
    if (!s.choices.empty()) text += " [" + joined(s.choices, " ") + "]";
    return text;
  }
  std::string operator()(const SpokenMenu& s) const {
    std::vector<std::string> parts{s.title};
    for (const SpokenChoice& c : s.choices) parts.push_back(c.text);
    return "menu: " + joined(parts);
  }
  std::string operator()(const SpokenTable& s) const {
    std::vector<std::string> parts{s.caption, s.corner, joined(s.columns, ", ")};
    for (const SpokenRow& row : s.rows)
      parts.push_back(row.header + ": " + joined(row.cells, ", "));
    return "table: " + joined(parts);
  }
};

}  // namespace

// Describer needs an overload for every kind Spoken can hold, or this does not compile.
std::string describe(const Spoken& spoken) { return std::visit(Describer{}, spoken); }

std::vector<std::string> said(const ScriptedDevice& dev) {
  std::vector<std::string> lines;
  for (const Spoken& spoken : dev.said()) lines.push_back(describe(spoken));
  return lines;
}

}  // namespace qa
