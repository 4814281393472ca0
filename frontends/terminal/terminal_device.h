// The console's device in a terminal: the screen through TerminalScreen, keys decoded from
// standard input, waits that sleep in the kernel until a key, a signal or the time comes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "console/device.h"
#include "console/presenter.h"
#include "frontends/speech/speaking_device.h"
#include "frontends/terminal/cell_choice.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_sound.h"

namespace qa::term {

class TerminalDevice : public speech::SpeakingDevice {
 public:
  TerminalDevice(TerminalScreen& screen, SignalWatch& signals, TerminalSound& sound);

  void present(const ScreenBuffer& screen, const CursorView& cursor) override;
  std::optional<Key> readKey(int timeoutMs) override;
  void sleepMicros(std::int64_t micros) override;
  void play(const Tune& tune) override;
  std::int64_t nowMicros() override;
  void setMonochromeMonitor(bool monochrome) override;

  // The signal that ended the program (SIGTERM, SIGHUP), 0 for any other end.
  int quitSignal() const { return quitSignal_; }

 private:
  // Waits up to `timeoutMicros` (negative: without limit) for input or a signal and takes
  // what came into the key queue.
  void wait(std::int64_t timeoutMicros);
  void takeInput();
  void takeSignals();
  // Ctrl+Z: the program stops, and a tune that sounds stops with it, until it is continued.
  void suspend();
  void queue(const std::vector<KeyEvent>& events);
  // Asks the terminal whether it draws sixel pictures, and what it takes of them.
  void askGraphics();
  // VTE's terminals draw their cursor in the colour of its cell's text, which a blank cell of
  // the graphics screen's background has as its background too: the blank under the cursor
  // takes the colour the console's own cursor has, and the cell it left its own again; both
  // join `cells` (indexes in order) where that changes them.
  void chooseCursorCell(const ScreenBuffer& screen, std::vector<int>& cells);

  TerminalScreen& screen_;
  SignalWatch& signals_;
  TerminalSound& sound_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  Presenter presenter_;
  int quitSignal_ = 0;
  bool graphicsAsked_ = false;
  // The cell (row by row from 0) whose colours the cursor took; -1 for none.
  int cursorCell_ = -1;
};

}  // namespace qa::term
