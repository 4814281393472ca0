// What the page's screen reader is handed for each thing the program says: the lines of the live
// region, a menu as a list, and the results as a table beside the picture.
#include "frontends/web/spoken_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qa::web {
namespace {

using Lines = std::vector<std::string>;

TEST(PageWords, LinesForTheLiveRegion) {
  struct Case {
    const char* what;
    Spoken spoken;
    Lines lines;
  };
  const Case cases[] = {
      {"a problem: blanks of the layout as one, the division sign in UTF-8",
       SpokenProblem{2, {"PROBLEM # 1 ", "IF A =  84  and C= 7 ", "A \xF6 B = C"}},
       {"PROBLEM # 1", "IF A = 84 and C= 7", "A \xC3\xB7 B = C"}},
      {"a message", SpokenMessage{"Sorry, You were wrong!"}, {"Sorry, You were wrong!"}},
      {"the right value after the missed text",
       SpokenRightAnswer{"The correct answer is:", "21"},
       {"The correct answer is: 21"}},
      {"a number question, then what it waits for",
       SpokenQuestion{"what does B Equal:", Awaits::Number},
       {"what does B Equal:", "(a number, then Enter)"}},
      {"a question that names its answers",
       SpokenQuestion{"Would you like Instructions[Y/N]", Awaits::Line, {"Y", "N"}},
       {"Would you like Instructions[Y/N]", "(Y or N, then Enter)"}},
      {"a question that shows no words of its own",
       SpokenQuestion{"", Awaits::Number},
       {"(a number, then Enter)"}},
      {"a key of three",
       SpokenQuestion{"Please press a key.", Awaits::Choice, {"1", "2", "3"}},
       {"Please press a key.", "(press 1, 2 or 3)"}},
      {"Enter alone",
       SpokenQuestion{"Press the <Enter/Return> key....", Awaits::Enter},
       {"Press the <Enter/Return> key....", "(Enter)"}},
      {"text without its empty lines",
       SpokenText{{"Quarvelin Algebra", "   "}},
       {"Quarvelin Algebra"}},
  };
  for (const Case& c : cases) {
    const PageWords words = pageWords(c.spoken);
    EXPECT_EQ(words.form, PageWords::Form::Lines) << c.what;
    EXPECT_EQ(words.lines, c.lines) << c.what;
    EXPECT_EQ(words.table, "") << c.what;
  }
}

TEST(PageWords, AMenuIsItsTitleThenAListOfItsChoices) {
  const PageWords words =
      pageWords(SpokenMenu{"Sound Toggle", {{"1", "1 Sound ON"}, {"2", "2 Sound OFF"}}});
  EXPECT_EQ(words.form, PageWords::Form::List);
  EXPECT_EQ(words.lines, (Lines{"Sound Toggle", "1 Sound ON", "2 Sound OFF"}));
}

// The live region ties each count to its column; the table holds the same cells to walk.
TEST(PageWords, TheResultsAreReadByRowAndShownAsATable) {
  const SpokenTable table{"RESULTS",
                          "PROBLEM TYPE",
                          {"1st TRY", "WRONG ANSWERS"},
                          {{"ADDITION", {"12", "0"}}, {"DIVISON", {"0", "1"}}}};
  const PageWords words = pageWords(table);
  EXPECT_EQ(words.lines, (Lines{"RESULTS", "ADDITION: 1st TRY 12, WRONG ANSWERS 0",
                                "DIVISON: 1st TRY 0, WRONG ANSWERS 1"}));
  EXPECT_EQ(words.table,
            "RESULTS\tPROBLEM TYPE\t1st TRY\tWRONG ANSWERS\nADDITION\t12\t0\nDIVISON\t0\t1");
  EXPECT_FALSE(words.keepsTable);
}

// The table stays while its own screen asks for Enter, and goes with the next screen's words.
TEST(PageWords, OnlyAQuestionKeepsTheTableShown) {
  EXPECT_TRUE(pageWords(SpokenQuestion{"Press Enter", Awaits::Enter}).keepsTable);
  for (const Spoken& next :
       {Spoken(SpokenText{{"Thank-You for using"}}), Spoken(SpokenMessage{"Redo from start"}),
        Spoken(SpokenMenu{"Quarveline Algebra", {}})}) {
    const PageWords words = pageWords(next);
    EXPECT_FALSE(words.keepsTable);
    EXPECT_EQ(words.table, "");
  }
}

}  // namespace
}  // namespace qa::web
