// What the terminal says it can draw, from its replies to the questions handshake.h puts: the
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

// Takes one reply into `caps`; true when it was the device attributes, the last of each
// question's replies.
bool readReply(std::string_view reply, GraphicsCaps& caps);

// Whether the console's graphics screen can go out as sixel pictures: the terminal draws them
// with at least 16 colour registers, and the size of its cells in pixels is known.
bool canDrawSixel(const GraphicsCaps& caps);

}  // namespace qa::term
