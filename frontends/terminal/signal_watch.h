// The signals the terminal program reacts to. Handlers only set flags and wake the key wait;
// a crash, or any other signal that ends the program, restores the terminal with
// async-signal-safe calls, on a stack of its own, and then takes its course. SIGPIPE and
// SIGXFSZ are ignored.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace qa::term {

class SignalWatch {
 public:
  struct Arrived {
    bool resized = false;
    bool suspend = false;
    bool continued = false;
    // SIGTERM, SIGHUP or SIGINT: the program ends; 0 while none came.
    int quit = 0;
  };

  // Installs the handlers; only one watch may exist at a time.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable whenever a signal has arrived since the last `take`.
  int wakeFd() const { return pipe_[0]; }
  Arrived take();

  // What a crash writes to `fd` and which modes it sets back before the process dies.
  static void setCrashRestore(int fd, const std::string& sequence, const termios& modes);
  static void clearCrashRestore();
  // The same restoring, for the terminate handler of an uncaught exception.
  static void restoreAfterCrash();

  // Stops the process as Ctrl+Z does in a shell, until it is continued.
  static void stopProcess();

 private:
  int pipe_[2] = {-1, -1};
};

// Holds back in this thread, for its lifetime, every signal that ends the program but the
// faults of its own code: one that comes meanwhile takes effect once the hold ends. A picture
// is written under a hold, so no escape sequence is cut in half before the terminal is put
// back; threads started under a hold inherit it and leave those signals to this one.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace qa::term
