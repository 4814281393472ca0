#include "frontends/terminal/graphics_caps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"

namespace qa::term {
namespace {

// Everything a terminal sent back to both questions, in one piece, as it arrives.
struct ReplyCase {
  const char* name;
  std::string replies;
  bool answered;
  bool sixel;
  int colorRegisters;
  int maxWidth;
  int maxHeight;
  int cellWidth;
  int cellHeight;
  int sixelDisplayMode;
  int privateColorRegisters;
};
// Test names and failures show the case by its name.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

// Each reply comes through the key decoder, which hands it over whole while it is awaited.
GraphicsCaps capsFrom(const std::string& bytes, int& endsOfWait) {
  KeyDecoder decoder;
  decoder.awaitReply(true);
  EXPECT_TRUE(decoder.feed(bytes, 0).empty()) << "a reply typed a key";
  EXPECT_TRUE(decoder.flush().empty());
  GraphicsCaps caps;
  endsOfWait = 0;
  for (const std::string& reply : decoder.takeReplies()) {
    if (readReply(reply, caps)) ++endsOfWait;
  }
  return caps;
}

class TerminalReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TerminalReplies, ReadIntoCapabilities) {
  const ReplyCase& c = GetParam();
  int endsOfWait = 0;
  const GraphicsCaps caps = capsFrom(c.replies, endsOfWait);
  EXPECT_EQ(caps.answered, c.answered);
  EXPECT_EQ(caps.sixel, c.sixel);
  EXPECT_EQ(caps.colorRegisters, c.colorRegisters);
  EXPECT_EQ(caps.maxWidth, c.maxWidth);
  EXPECT_EQ(caps.maxHeight, c.maxHeight);
  EXPECT_EQ(caps.cellWidth, c.cellWidth);
  EXPECT_EQ(caps.cellHeight, c.cellHeight);
  EXPECT_EQ(caps.sixelDisplayMode, c.sixelDisplayMode);
  EXPECT_EQ(caps.privateColorRegisters, c.privateColorRegisters);
  // Every terminal that answers ends each question with its device attributes.
  EXPECT_EQ(endsOfWait, c.answered ? (c.sixel ? 2 : 1) : 0);
}

const ReplyCase kReplies[] = {
    // Captured here from XTerm(379) of Debian 12, "xterm -ti vt340", answering the first and
    // the second question (which asks for the window in pixels too; xterm answers that only
    // with allowWindowOps, and the kernel knows its pixels anyway).
    {"XtermVt340",
     "\x1b[?63;1;2;4;6;9;15;16;22;28c"
     "\x1b[?1;0;1024S\x1b[?2;0;1000;1000S\x1b[?80;2$y\x1b[?1070;1$y"
     "\x1b[?63;1;2;4;6;9;15;16;22;28c",
     true, true, 1024, 1000, 1000, 0, 0, 2, 1},
    {"XtermVt340WithWindowOps",
     "\x1b[?63;1;2;4;6;9;15;16;22;28c"
     "\x1b[?1;0;1024S\x1b[?2;0;1000;1000S\x1b[?80;2$y\x1b[?1070;1$y\x1b[4;600;960t"
     "\x1b[6;24;12t\x1b[?63;1;2;4;6;9;15;16;22;28c",
     true, true, 1024, 1000, 1000, 12, 24, 2, 1},
    // Captured here from mlterm 3.9.0 of Debian 12 under Xvfb: it refuses the question for the
    // largest picture with an error status.
    {"Mlterm",
     "\x1b[?63;1;2;3;4;6;7;15;18;22;29c"
     "\x1b[?1;0;1024S\x1b[?1;3;0S\x1b[?80;2$y\x1b[?1070;0$y\x1b[4;550;800t\x1b[6;22;10t"
     "\x1b[?63;1;2;3;4;6;7;15;18;22;29c",
     true, true, 1024, 0, 0, 10, 22, 2, 0},
    // Captured here from tmux 3.3a of Debian 12, which answers for itself: no sixel, so no
    // second question.
    {"Tmux", "\x1b[?1;2c", true, false, 0, 0, 0, 0, 0, 0, 0},
    // foot runs only under Wayland, which this machine lacks; its manual (foot-ctlseqs(7) of
    // foot 1.13) says it answers "I'm a VT220 with sixel and ANSI color support".
    {"FootAsItsManualSays", "\x1b[?62;4;22c\x1b[?62;4;22c", true, true, 0, 0, 0, 0, 0, 0, 0},
    // WezTerm is not packaged in Debian 12: its replies as published captures of WezTerm
    // 20240203 give them.
    {"WezTermAsPublished",
     "\x1b[?65;4;6;18;22c"
     "\x1b[6;19;10t\x1b[?1;0;65536S\x1b[?2;0;1000;570S\x1b[?65;4;6;18;22c",
     true, true, 65536, 1000, 570, 10, 19, 0, 0},
    // The Linux console as console_codes(4) gives its answer: a VT102.
    {"LinuxConsole", "\x1b[?6c", true, false, 0, 0, 0, 0, 0, 0, 0},
    {"NothingAnswered", "", false, false, 0, 0, 0, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalReplies, ::testing::ValuesIn(kReplies),
                         [](const auto& test) { return std::string(test.param.name); });

// The kitty graphics protocol's answer to the query image, as it comes before the device
// attributes, captured here under Xvfb from kitty 0.26.5 (no sixel) and Konsole 22.12.3 of
// Debian 12 (sixel too); an error is no answer.
TEST(GraphicsCaps, KittyImagesWhereTheQueryImageIsTaken) {
  const struct {
    const char* replies;
    bool kitty;
    bool sixel;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;1;4c", true, true},
      {"\x1b_Gi=31;ENOTSUPPORTED:no such format\x1b\\\x1b[?62;c", false, false},
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false},
  };
  for (const auto& c : cases) {
    int endsOfWait = 0;
    GraphicsCaps caps = capsFrom(c.replies, endsOfWait);
    EXPECT_EQ(caps.kittyGraphics, c.kitty) << c.replies;
    EXPECT_EQ(caps.sixel, c.sixel) << c.replies;
    EXPECT_EQ(endsOfWait, 1);
    EXPECT_FALSE(canDrawKitty(caps)) << "the cell size is unknown";
    caps.cellWidth = 9;
    caps.cellHeight = 18;
    EXPECT_EQ(canDrawKitty(caps), c.kitty);
  }
}

TEST(GraphicsCaps, SixelNeedsSixteenRegistersAndTheCellSize) {
  GraphicsCaps caps;
  caps.sixel = true;
  EXPECT_FALSE(canDrawSixel(caps)) << "the cell size is unknown";
  caps.cellWidth = 12;
  caps.cellHeight = 24;
  EXPECT_TRUE(canDrawSixel(caps)) << "a terminal that does not say has the VT340's 16";
  caps.colorRegisters = 8;
  EXPECT_FALSE(canDrawSixel(caps));
  caps.colorRegisters = 16;
  EXPECT_TRUE(canDrawSixel(caps));
  caps.sixel = false;
  EXPECT_FALSE(canDrawSixel(caps));
}

// Sizes from the kernel or the terminal's answers: only a window a screen can have, and a
// picture that can be read, are drawn as pictures.
TEST(GraphicsCaps, OnlyWindowsAScreenCanHave) {
  const struct {
    int rows, cols, cellWidth, cellHeight;
    bool onAScreen;
  } windows[] = {
      {25, 80, 12, 24, true},
      {24, 80, 8, 14, true},
      {25, 80, 0, 24, false},
      {25, 80, 12, 0, false},
      {700, 80, 12, 0, false},
      {700, 80, 12, 24, false},
      {25, 80, 1000000, 1000000, false},
      {25, 80, 1250, 4000, false},
      {25, 80, 102, 327, true},
  };
  for (const auto& w : windows) {
    EXPECT_EQ(windowOnAScreen(w.rows, w.cols, w.cellWidth, w.cellHeight), w.onAScreen)
        << w.rows << "x" << w.cols << " cells of " << w.cellWidth << "x" << w.cellHeight;
  }
  EXPECT_TRUE(readablePicture(640, 350));
  EXPECT_TRUE(readablePicture(320, 175));
  EXPECT_FALSE(readablePicture(319, 175));
  EXPECT_FALSE(readablePicture(100, 50));
  EXPECT_FALSE(readablePicture(1, 0));
}

}  // namespace
}  // namespace qa::term
