// The words heard for each thing a screen says, as the page's screen reader and the speaking
// programs say them.
#include "console/spoken_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qa {
namespace {

using Lines = std::vector<std::string>;

// Runs every row of the table through heardLines and compares whole vectors, so a missing, extra
// or reordered line fails as surely as a wrong word. The try number of a problem and the "PROBLEM
// TYPE" heading of the results are given as input but appear in no expected line.
TEST(SpokenWords, EachThingSaidIsItsLinesInScreenOrder) {
  struct Case {
    // Printed when the row fails, since the loop gives no other sign of which case it was.
    const char* what;
    // Holds whichever kind of thing a row builds, so one table can cover them all.
    Spoken spoken;
    Lines lines;
  };
  // Screen text goes in as CP437 bytes and comes out as UTF-8: 0xB0 becomes the three bytes E2 96
  // 91, while 0xF6 becomes the words "divided by". Keep the space after each \x escape, because a
  // hex digit right behind it would be read as part of the escape. A dash turns into "minus"
  // before a digit, as in -6, but stays a dash between spaces.
  const Case cases[] = {
      {"a problem: its signs in words, blanks of the layout as one",
       SpokenProblem{2, {"PROBLEM # 1 ", "IF A =  84  and C= 7 ", "A \xF6 B = C"}},
       {"PROBLEM number 1", "IF A equals 84 and C equals 7", "A divided by B equals C"}},
      {"a problem's minus, and a dash that is none",
       SpokenProblem{1, {"Quarvelin Algebra - Subtraction", "IF A= 10  and C = -6  then"}},
       {"Quarvelin Algebra - Subtraction", "IF A equals 10 and C equals minus 6 then"}},
      {"a message", SpokenMessage{"Sorry, You were wrong!"}, {"Sorry, You were wrong!"}},
      {"the right value after the missed text",
       SpokenRightAnswer{"The correct answer is:", "-2.5"},
       {"The correct answer is: minus 2.5"}},
      {"a number question, then what answers it",
       SpokenQuestion{"what does B Equal:", Awaits::Number},
       {"what does B Equal:", "(a number, then Enter)"}},
      {"a number question with its two choices",
       SpokenQuestion{"Choose One:", Awaits::Number, {"1", "2"}},
       {"Choose One:", "(1 or 2, then Enter)"}},
      {"a question that names its answers",
       SpokenQuestion{"Do you want to practice again", Awaits::Line, {"Y", "N"}},
       {"Do you want to practice again", "(Y or N, then Enter)"}},
      {"a line of any words",
       SpokenQuestion{"Name?", Awaits::Line},
       {"Name?", "(type, then Enter)"}},
      {"a question that shows no words of its own: the main menu's keys",
       SpokenQuestion{"", Awaits::Choice, {"1", "2", "3", "4", "5", "6"}},
       {"(press 1 to 6)"}},
      {"keys that are no run", SpokenQuestion{"", Awaits::Choice, {"1", "3"}}, {"(press 1 or 3)"}},
      {"Enter alone",
       SpokenQuestion{"Press the <Enter/Return> key....", Awaits::Enter},
       {"Press the <Enter/Return> key....", "(Enter)"}},
      {"text without its empty lines, in UTF-8",
       SpokenText{{"Quarvelin Algebra", "   ", "\xB0 shade"}},
       {"Quarvelin Algebra", "\xE2\x96\x91 shade"}},
      {"a menu: its title, then its choices",
       SpokenMenu{"Sound Toggle", {{"1", "1 Sound ON"}, {"2", "2 Sound OFF"}}},
       {"Sound Toggle", "1 Sound ON", "2 Sound OFF"}},
      {"the results: each count after its column's header",
       SpokenTable{"RESULTS",
                   "PROBLEM TYPE",
                   {"1st TRY", "2nd TRY", "3rd TRY", "WRONG ANSWERS"},
                   {{"ADDITION", {"12", "0", "0", "0"}}, {"SUBTRACTION", {"1", "0", "0", "1"}}}},
       {"RESULTS", "ADDITION: 1st TRY 12, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0",
        "SUBTRACTION: 1st TRY 1, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 1"}},
  };
  // EXPECT_EQ does not stop the test, so one run reports every failing row.
  for (const Case& c : cases) EXPECT_EQ(heardLines(c.spoken), c.lines) << c.what;
}

// A voice pauses between lines: a line without a stop of its own gets one.
TEST(SpokenWords, AMessageIsItsLinesWithAStopBetweenThem) {
  // The first line ends in a word and gains a full stop; "Equal:" already ends in a colon and
  // gains only the space. The last line gets nothing added.
  EXPECT_EQ(spokenMessage({"PROBLEM number 1", "IF A equals 15 and C equals 3 then",
                           "what does B Equal:", "(a number, then Enter)"}),
            "PROBLEM number 1. IF A equals 15 and C equals 3 then. what does B Equal: "
            "(a number, then Enter)");
  EXPECT_EQ(spokenMessage({"You are Correct!"}), "You are Correct!");
  // No lines give an empty string, with no stray stop or space.
  EXPECT_EQ(spokenMessage({}), "");
}

}  // namespace
}  // namespace qa
