// What the terminal says it can draw, from its replies to the questions handshake.h puts: the
// primary device attributes (a 4 among them means sixel pictures), the answer to a query image
// of the kitty graphics protocol, the number of colour registers and the largest picture
// (XTSMGRAPHICS), the window's and a cell's size in pixels, and sixel display mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/sixel.h"
#include "frontends/terminal/window_size.h"

namespace qa::term {

struct GraphicsCaps {
  // The primary device attributes came; every terminal sends them.
  bool answered = false;
  bool sixel = false;
  // The query image of the kitty graphics protocol was taken ("OK").
  bool kittyGraphics = false;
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
// Whether it can go out in the kitty graphics protocol: the terminal took the query image, and
// the size of its cells in pixels is known.
bool canDrawKitty(const GraphicsCaps& caps);

// The longest side a window has on any screen made, in pixels (an 8K screen is 7680 wide).
// Sizes a terminal or the kernel gives beyond it are no window's: the screen stays in
// characters rather than draw a picture of that size.
constexpr int kLargestWindowSide = 8192;
// The smallest picture of the graphics screen that can be read: half its 640x350 pixels.
constexpr int kSmallestPictureWidth = 320;
constexpr int kSmallestPictureHeight = 175;

// Whether a terminal of `rows` x `cols` cells of `cellWidth` x `cellHeight` pixels is a
// window a screen can have.
bool windowOnAScreen(int rows, int cols, int cellWidth, int cellHeight);
// Whether a picture of `width` x `height` pixels can be read.
bool readablePicture(int width, int height);

// The answers as the terminal gave them in `window`, with a cell's size worked out from the
// window's where the terminal said only that and the kernel knows no pixels.
GraphicsCaps withCellFromWindow(const GraphicsCaps& caps, const WindowSize& window);
// `caps` with the cell that pictures in `window` are laid out for: the kernel's pixels follow
// the window where it knows them; otherwise a cell keeps the size the terminal said.
GraphicsCaps inWindow(const GraphicsCaps& caps, const WindowSize& window);
// Where the sixel pictures stand in `window`, for `caps` in it (see inWindow); nothing where
// its size is none a screen can have, or it holds no readable picture.
std::optional<SixelLayout> sixelLayoutFor(const GraphicsCaps& caps, const WindowSize& window);

}  // namespace qa::term
