#include "frontends/terminal/signal_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace qa::term {
namespace {

// What the crash handler writes: standard error here, so a death test reads it.
constexpr const char* kPutBack = "<terminal put back>";

volatile bool gNeverTrue = false;

// Recurses until the stack is gone; the check of a flag that is never set keeps the compiler
// from seeing an endless recursion.
[[gnu::noinline]] int overflowStack(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (gNeverTrue) return frame[0];
  return overflowStack(depth + 1) + frame[0];
}

void restoreToStandardError() {
  termios modes{};
  SignalWatch::setCrashRestore(STDERR_FILENO, kPutBack, modes);
}

void say(const char* text) { [[maybe_unused]] const ssize_t n = write(2, text, strlen(text)); }

class Signals : public ::testing::Test {
 protected:
  Signals() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A stack overflow leaves no stack for the crash handler but its own: the terminal is put
// back, held signals or not, and the process dies of the fault.
TEST_F(Signals, AStackOverflowStillPutsTheTerminalBack) {
  for (const bool held : {false, true}) {
    EXPECT_EXIT(
        {
          SignalWatch watch;
          restoreToStandardError();
          if (held) {
            const EndingSignalsHeld hold;
            overflowStack(0);
          }
          overflowStack(0);
        },
        ::testing::KilledBySignal(SIGSEGV), kPutBack)
        << (held ? "while a picture is written" : "while no picture is written");
  }
}

// A signal that ends the program and comes while a picture is written takes effect after the
// picture's last byte: the terminal is put back after a whole picture.
TEST_F(Signals, EndingSignalsWaitForTheEndOfThePicture) {
  for (const int sig : {SIGQUIT, SIGUSR1, SIGALRM, SIGABRT, SIGRTMIN}) {
    EXPECT_EXIT(
        {
          SignalWatch watch;
          restoreToStandardError();
          {
            const EndingSignalsHeld hold;
            say("<picture ");
            raise(sig);
            say("whole>");
          }
          say("<never>");
        },
        ::testing::KilledBySignal(sig), "<picture whole><terminal put back>$")
        << strsignal(sig);
  }
}

// The ones the program ends in order are held as well, and counted once the hold ends.
TEST_F(Signals, OrderlyEndsAreTakenOnceThePictureIsWhole) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SignalWatch watch;
    {
      const EndingSignalsHeld hold;
      raise(sig);
      EXPECT_EQ(watch.take().quit, 0) << strsignal(sig);
    }
    EXPECT_EQ(watch.take().quit, sig) << strsignal(sig);
  }
}

}  // namespace
}  // namespace qa::term
