// The terminal as the console's screen: the console's 80x25 cells in the middle of the
// terminal (on one of fewer rows, the rows that hold anything, while they fit), only the
// cells a picture changed sent, in one write per picture, and a notice while the terminal is
// too small. Where the terminal draws sixel pictures, the graphics screen goes out as one
// instead.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/cell_writer.h"
#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/handshake.h"
#include "frontends/terminal/sixel.h"
#include "frontends/terminal/terminfo.h"
#include "frontends/terminal/tty.h"

namespace qa::term {

class TerminalScreen {
 public:
  // Takes over the terminal: alternate screen, no echo, every key byte as it comes.
  // `graphicsWanted`: false keeps the graphics screen in characters (--no-graphics).
  explicit TerminalScreen(bool graphicsWanted = true);
  // Gives the terminal back as the shell had it.
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // The cells the terminal is to show. The device chooses them where a picture changed; the
  // screen draws them, and draws them all again after a resize, a resume or a notice.
  ShownCells& wanted() { return wanted_; }
  // Shows the wanted cells, of which `changed` (indexes, row by row) differ from the last
  // picture, with the cursor.
  void show(const std::vector<int>& changed, const CursorView& cursor);
  // The terminal changed size, or its contents were lost: everything is drawn anew.
  void resized();
  void redrawAll();
  // The terminal's bell, at once.
  void ringBell();
  // See CellWriter::setMonochromeMonitor; true when that changed.
  bool setMonochromeMonitor(bool monochrome);
  // Hands the terminal back to the shell, stops the process, and takes it again on resume.
  void suspend();
  // The program was stopped from outside (SIGSTOP) and goes on: the shell may have set its own
  // modes meanwhile, so the program's are set again and everything is drawn anew.
  void resumed() { takeTerminal(); }

  // The questions to the terminal.
  Handshake& handshake() { return handshake_; }
  // Whether the kernel knows the window's size in pixels.
  bool knowsPixels() const { return size_.knowsPixels(); }
  // What the terminal answered; where it draws sixel pictures, `showPicture` may be used.
  void useGraphics(const GraphicsCaps& caps);
  bool drawsSixel() const { return sixel_ != nullptr; }
  // Shows the graphics screen as a sixel picture: `picture` with `mark` (the cursor) drawn
  // into it, steady; the wanted cells, of which `changed` differ, with `cursor` while the
  // window holds no readable picture. The next `show` goes back to characters.
  void showPicture(const ScreenPixels& picture, const CursorMark& mark,
                   const std::vector<int>& changed, const CursorView& cursor);

  // False while the terminal is narrower than the console, or too low for the rows that hold
  // anything (short_window.h) where no picture fitted to the window shows them; the program
  // then waits.
  bool fits() const;
  bool unicode() const { return writer_->unicode(); }

 private:
  // What the program last gave the terminal to show: nothing yet, cells or a sixel picture.
  enum class Content { Nothing, Cells, Picture };
  // What the terminal holds beyond what the cell writer knows of it: the notice, or the
  // sixel picture as it was last sent.
  enum class Held { Unknown, Notice, Picture };

  void takeTerminal();
  void giveBack();
  void flush(const std::vector<int>& changed);
  void drawNotice();
  // On a terminal of fewer rows than the console's, the console's rows that show: the rows
  // that hold anything, where they fit; a picture, fitted to the window, always fits.
  void placeRows();
  void send(const std::string& bytes);
  void drawPicture();
  void updateSixelLayout();

  Terminfo terminfo_;
  Tty tty_;
  Handshake handshake_;
  WindowSize size_{};
  int originRow_ = 0;
  int originCol_ = 0;
  bool rowsFit_ = true;
  Content content_ = Content::Nothing;
  Held held_ = Held::Unknown;
  ShownCells wanted_{};
  CursorView cursor_{};
  std::unique_ptr<CellWriter> writer_;

  GraphicsCaps graphics_;
  std::unique_ptr<SixelWriter> sixel_;
  // The pictures are kitty images.
  bool kittyImages_ = false;
  // Where the pictures stand; nothing while the window's size (as the kernel or the terminal
  // gave it) is none a screen can have, or holds no readable picture.
  std::optional<SixelLayout> sixelLayout_;
  std::unique_ptr<ScreenPixels> picture_;
};

}  // namespace qa::term
