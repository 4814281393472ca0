// The terminal device the program runs on: its modes (the shell's, kept to give back, and the
// program's), stopping and going on again, and the one loop that writes to it.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "frontends/terminal/window_size.h"

namespace qa::term {

class Tty {
 public:
  // Keeps the shell's modes; changes nothing yet. `restoreSequence`: what gives the screen
  // back to the shell, which a crash sends too.
  explicit Tty(std::string restoreSequence);
  // A crash after the program has ended restores nothing more.
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // The program's modes: every byte as it comes, eight bits wide, no echo; Ctrl+C, Ctrl+Z and
  // Ctrl+S are keys to decode.
  void setProgramModes();
  // The shell's modes again, once what was written has gone out.
  void setShellModes();
  // Stops the process until the shell lets it go on (Ctrl+Z); the caller has given the
  // terminal back before, and takes it again after.
  static void stopProcess();

  // Writes `bytes` (after any bytes kept for the next write) whole, in one write where the
  // terminal takes them; a signal that ends the program waits for the last byte. False when
  // the terminal has gone away, which then shows something unknown.
  bool send(const std::string& bytes);
  // Keeps `bytes` to go out at the start of the next write (so the first picture enters the
  // alternate screen in its own write).
  void sendWithNext(std::string bytes) { unsent_ = std::move(bytes); }

  // What a crash sends before the shell's modes are put back: `first`, then the restore
  // sequence.
  void setCrashRestore(const std::string& first = {});

  // The window's size as the kernel knows it; nothing where it does not.
  static std::optional<WindowSize> windowSize();

 private:
  termios shellModes_{};
  // Nothing where standard input has no modes to set.
  std::optional<termios> programModes_;
  std::string restoreSequence_;
  std::string unsent_;
};

}  // namespace qa::term
