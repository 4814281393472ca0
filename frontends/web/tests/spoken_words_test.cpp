// What the page's screen reader is handed for each thing the program says: the lines of the live
// region, and the results as a table beside the picture.
#include "frontends/web/spoken_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/spoken_words.h"

namespace qa::web {
namespace {

using Lines = std::vector<std::string>;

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

// The page reads the words every front-end says.
TEST(PageWords, TheLiveRegionHearsTheSpokenLines) {
  const Spoken problem = SpokenProblem{1, {"PROBLEM # 1", "IF A= 15  and C =  3  then"}};
  EXPECT_EQ(pageWords(problem).lines, heardLines(problem));
  EXPECT_EQ(pageWords(problem).table, "");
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
