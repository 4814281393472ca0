// The terminal as the console's screen, through its terminfo entry: the console's 80x25 cells
// in the middle of the terminal (rows 1 to 24 on a terminal of 24 rows while the bottom one is
// blank), only the cells a picture changed sent, in one write per picture.
#pragma once

#include <termios.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/device.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/frame_writer.h"

namespace qa::term {

class TerminalScreen {
 public:
  // Takes over the terminal: alternate screen, no echo, every key byte as it comes.
  TerminalScreen();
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

  // False while the terminal is smaller than the console; the program then waits.
  bool fits() const { return fits_; }
  bool unicode() const { return unicode_; }
  int paletteSize() const { return paletteSize_; }

 private:
  void takeTerminal();
  void giveBack();
  void flush(const std::vector<int>& changed);
  void drawNotice();
  // Whether the console's bottom row holds anything but blanks, or the cursor.
  bool bottomRowInUse() const;
  void send(const std::string& picture);
  static std::string restoreSequence();

  termios shellModes_{};
  termios programModes_{};
  bool modesKnown_ = false;
  bool unicode_ = false;
  int paletteSize_ = 0;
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
};

}  // namespace qa::term
