// What each thing the program says becomes for the speech service: one message, in the words
// everyone hears, and what it may cut short or be cut by.
#include "frontends/speech/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/spoken_words.h"

namespace qa::speech {
namespace {

TEST(Announcement, EachThingSaidIsOneMessageOfItsKind) {
  struct Case {
    const char* what;
    Spoken spoken;
    Utterance kind;
    std::string text;
  };
  const Case cases[] = {
      {"a menu: its title, then each choice, on lines of one message",
       SpokenMenu{"Sound Toggle", {{"1", "1 Sound ON"}, {"2", "2 Sound OFF"}}}, Utterance::Screen,
       "Sound Toggle\n1 Sound ON\n2 Sound OFF"},
      {"text without its empty lines", SpokenText{{"Thank-You for using", "  "}}, Utterance::Screen,
       "Thank-You for using"},
      {"a question follows its screen, with what it waits for",
       SpokenQuestion{"what does B Equal:", Awaits::Number}, Utterance::Follows,
       "what does B Equal:\n(a number, then Enter)"},
      {"the message after an answer", SpokenMessage{"Sorry, You were wrong!"}, Utterance::Message,
       "Sorry, You were wrong!"},
      {"the right value is a message too", SpokenRightAnswer{"The Correct Answer is:", "12"},
       Utterance::Message, "The Correct Answer is: 12"},
      {"the results, a row a line with each count under its column",
       SpokenTable{
           "RESULTS", "PROBLEM TYPE", {"1st TRY", "WRONG ANSWERS"}, {{"ADDITION", {"1", "0"}}}},
       Utterance::Screen, "RESULTS\nADDITION: 1st TRY 1, WRONG ANSWERS 0"},
  };
  for (const Case& c : cases) {
    const Announcement a = announcementOf(c.spoken);
    EXPECT_EQ(a.kind, c.kind) << c.what;
    EXPECT_EQ(a.text, c.text) << c.what;
  }
}

// A problem is a screen of its own on every try, all its lines in one message.
TEST(Announcement, AProblemIsANewScreenInOneMessage) {
  const SpokenProblem problem{2, {"PROBLEM # 1 ", "Quarvelin Algebra - Addition", "IF A= 6"}};
  const Announcement a = announcementOf(problem);
  EXPECT_EQ(a.kind, Utterance::Screen);
  std::string lines;
  for (const std::string& line : heardLines(problem)) lines += (lines.empty() ? "" : "\n") + line;
  EXPECT_EQ(a.text, lines);
  EXPECT_EQ(std::count(a.text.begin(), a.text.end(), '\n'), 2);
}

// A key is its character, in UTF-8; the service names it ("space", "minus").
TEST(Announcement, AKeyIsItsCharacter) {
  EXPECT_EQ(announcementOf(SpokenKey{'7', false}).text, "7");
  EXPECT_EQ(announcementOf(SpokenKey{'-', true}).text, "-");
  EXPECT_EQ(announcementOf(SpokenKey{'\x82', false}).text, "\xC3\xA9");
  EXPECT_EQ(announcementOf(SpokenKey{' ', false}).kind, Utterance::Key);
}

}  // namespace
}  // namespace qa::speech
