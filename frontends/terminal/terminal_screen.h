// The terminal as the console's screen, through ncursesw: the console's 80x25 cells at the
// top left, only the cells that changed sent, in one write per picture.
#pragma once

#include <termios.h>

#include <array>
#include <string>

#include "console/device.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/frame_memory.h"

struct screen;

namespace qa::term {

class TerminalScreen {
 public:
  // Takes over the terminal: alternate screen, no echo, every key byte as it comes.
  TerminalScreen();
  // Gives the terminal back as the shell had it.
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Shows `frame` with the cursor; sends nothing when nothing changed.
  void show(const Frame& frame, const CursorView& cursor);
  // The terminal changed size, or its contents were lost: everything is drawn anew.
  void resized();
  void redrawAll();
  // Hands the terminal back to the shell, stops the process, and takes it again on resume.
  void suspend();

  // False while the terminal is smaller than the console; the program then waits.
  bool fits() const { return fits_; }
  bool unicode() const { return unicode_; }
  int paletteSize() const { return paletteSize_; }

 private:
  void flush();
  void drawNotice();
  void setCursorVisible(bool visible);
  short pairFor(short fg, short bg);
  std::string restoreSequence() const;

  ::screen* screen_ = nullptr;
  termios shellModes_{};
  bool unicode_ = false;
  int paletteSize_ = 0;
  bool fits_ = true;
  bool noticeShown_ = false;
  // What the program wants shown, and what the terminal shows now (as far as this knows).
  Frame wanted_{};
  FrameMemory shown_;
  CursorView cursor_{};
  CursorView shownCursor_{};
  bool cursorKnown_ = false;
  int cursorVisible_ = -1;
  // The character shown for each CP437 code.
  std::array<char32_t, 256> glyphs_{};
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
};

}  // namespace qa::term
