// What the terminal says it can draw, from its replies to the program's questions: the
// primary device attributes (a 4 among them means sixel pictures), the number of colour
// registers and the largest picture (XTSMGRAPHICS), the window's and a cell's size in pixels,
// and the modes that pictures change and leaving restores.
#pragma once

#include <string>
#include <string_view>

namespace qa::term {

struct GraphicsCaps {
  // The primary device attributes came; every terminal sends them.
  bool answered = false;
  bool sixel = false;
  // 0 where the terminal did not say.
  int colorRegisters = 0;
  int maxWidth = 0;
  int maxHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  // As the terminal reported the modes: 1 set, 2 reset, 0 where it did not know them.
  int sixelDisplayMode = 0;
  int privateColorRegisters = 0;
};

// The first question, which every terminal answers: its primary device attributes.
std::string attributesQuery();
// What a sixel terminal is asked next: colour registers, the largest picture, the two modes,
// the window and cell size in pixels where the kernel does not know them (`askPixels`), and
// the device attributes again, whose reply ends the wait.
std::string sixelQuery(bool askPixels);

// Takes one reply into `caps`; true when it was the device attributes, the last of each
// question's replies.
bool readReply(std::string_view reply, GraphicsCaps& caps);

// Whether the console's graphics screen can go out as sixel pictures: the terminal draws them
// with at least 16 colour registers, and the size of its cells in pixels is known.
bool canDrawSixel(const GraphicsCaps& caps);

}  // namespace qa::term
