// The terminal as the console's screen, through its terminfo entry: the console's 80x25 cells
// in the middle of the terminal (rows 1 to 24 on a terminal of 24 rows while the bottom one is
// blank), only the cells a picture changed sent, in one write per picture. Where the terminal
// draws sixel pictures, the graphics screen goes out as one instead.
#pragma once

#include <termios.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/raster.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/frame_writer.h"
#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/sixel.h"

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
  Frame& wanted() { return wanted_; }
  // Shows the wanted cells, of which `changed` (indexes, row by row) differ from the last
  // picture, with the cursor.
  void show(const std::vector<int>& changed, const CursorView& cursor);
  // The terminal changed size, or its contents were lost: everything is drawn anew.
  void resized();
  void redrawAll();
  // The terminal's bell, at once.
  void ringBell();
  // See FrameWriter::setMonochromeMonitor; true when that changed.
  bool setMonochromeMonitor(bool monochrome);
  // Hands the terminal back to the shell, stops the process, and takes it again on resume.
  void suspend();
  // The program was stopped from outside (SIGSTOP) and goes on: the shell may have set its own
  // modes meanwhile, so the program's are set again and everything is drawn anew.
  void resumed() { takeTerminal(); }

  // Whether the terminal may be asked what it draws: not where the learner said no, nor inside
  // tmux or screen, which pass no sixel pictures on.
  bool mayAskGraphics() const { return graphicsWanted_; }
  // Whether the kernel knows the window's size in pixels.
  bool knowsPixels() const { return pixelWidth_ > 0 && pixelHeight_ > 0; }
  // Writes a question to the terminal at once.
  void query(const std::string& bytes) { send(bytes); }
  // What the terminal answered; where it draws sixel pictures, `showPicture` may be used.
  void useGraphics(const GraphicsCaps& caps);
  bool drawsSixel() const { return sixel_ != nullptr; }
  // Shows the graphics screen as a sixel picture: `picture` with `cursor` drawn into it,
  // steady. The next `show` goes back to characters.
  void showPicture(const ColorFrame& picture, const CursorMark& cursor);

  // False while the terminal is smaller than the console; the program then waits.
  bool fits() const { return fits_; }
  bool unicode() const { return unicode_; }

 private:
  void takeTerminal();
  void giveBack();
  void flush(const std::vector<int>& changed);
  void drawNotice();
  // Whether the console's bottom row holds anything but blanks, or the cursor.
  bool bottomRowInUse() const;
  void send(const std::string& picture);
  static std::string restoreSequence();
  void drawPicture();
  void updateSixelLayout();
  // The modes and colour registers pictures changed, as they were; reading the registers'
  // reset's answer, so that it never reaches the shell.
  void restoreSixelModes();
  std::string sixelModesBack() const;

  termios shellModes_{};
  termios programModes_{};
  bool modesKnown_ = false;
  bool unicode_ = false;
  int rows_ = 24;
  int cols_ = 80;
  int originRow_ = 0;
  int originCol_ = 0;
  bool fits_ = true;
  bool noticeShown_ = false;
  bool pictured_ = false;
  std::string enterSequence_;
  std::string bell_;
  // Bytes that go out with the next picture.
  std::string unsent_;
  Frame wanted_{};
  CursorView cursor_{};
  std::unique_ptr<FrameWriter> writer_;

  bool graphicsWanted_ = true;
  // The window in pixels as the kernel knows it; 0 where it does not.
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  GraphicsCaps graphics_;
  std::unique_ptr<SixelPicture> sixel_;
  std::unique_ptr<ColorFrame> picture_;
  // The terminal shows the picture (not the cells), and what it shows of it is known.
  bool pictureShown_ = false;
  bool pictureKnown_ = false;
  // Sixel display mode and shared colour registers are set.
  bool sixelModesSet_ = false;
};

}  // namespace qa::term
