#include "frontends/terminal/terminal_colors.h"

#include <gtest/gtest.h>

namespace qa::term {
namespace {

// Terminal palette numbers.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kCyan = 6, kWhite = 7,
                kBrightBlack = 8, kBrightBlue = 12, kBrightWhite = 15;

TEST(ColorMap, SixteenColoursByColourNotByNumber) {
  struct Case {
    std::uint8_t pc;
    short terminal;
  };
  const Case cases[] = {{0, kBlack},      {1, kBlue},   {2, kGreen},        {3, kCyan},
                        {4, kRed},        {6, kYellow}, {7, kWhite},        {8, kBrightBlack},
                        {9, kBrightBlue}, {14, 11},     {15, kBrightWhite}, {12, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(mapColors(c.pc, 0, 256).fg, c.terminal) << int(c.pc);
    EXPECT_EQ(mapColors(7, c.pc, 16).bg, c.terminal) << int(c.pc);
  }
  // The console's first colours: light grey on black, never the terminal's defaults.
  EXPECT_EQ(mapColors(7, 0, 16), (TerminalColors{kWhite, kBlack, false, false}));
}

TEST(ColorMap, EightColoursShowBrightForegroundsBold) {
  EXPECT_EQ(mapColors(15, 1, 8), (TerminalColors{kWhite, kBlue, true, false}));
  EXPECT_EQ(mapColors(3, 1, 8), (TerminalColors{kCyan, kBlue, false, false}));
  EXPECT_EQ(mapColors(14, 9, 8), (TerminalColors{kYellow, kBlue, true, false}));
}

// A light-themed terminal stays light on Monochrome; other colours are still the PC's.
TEST(ColorMap, MonochromeMonitorShowsTheTerminalsOwnColours) {
  struct Case {
    std::uint8_t fg, bg;
    TerminalColors expected;
  };
  const Case cases[] = {
      {7, 0, {-1, -1, false, false}},
      {15, 0, {-1, -1, true, false}},
      {0, 7, {-1, -1, false, true}},
      {3, 1, {kCyan, kBlue, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapColors(c.fg, c.bg, 16, true), c.expected) << int(c.fg) << " on " << int(c.bg);
  }
  // Without colours the terminal's own are all there is anyway.
  EXPECT_EQ(mapColors(0, 7, 0, true), mapColors(0, 7, 0));
}

TEST(ColorMap, WithoutColoursDarkOnLightIsReversed) {
  EXPECT_FALSE(mapColors(7, 0, 0).reverse);
  EXPECT_TRUE(mapColors(0, 7, 0).reverse);
  EXPECT_FALSE(mapColors(3, 1, 0).reverse);
  EXPECT_TRUE(mapColors(15, 1, 0).bold);
}

}  // namespace
}  // namespace qa::term
