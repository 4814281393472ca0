// The threads a front-end starts (the speaker's, the speech's, and the libraries' under them)
// leave the program's signals to its own thread, which waits for keys.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace qa {

// While one of these lives, the calling thread blocks the program's signals, so every thread it
// starts blocks them from its first instruction on. A fault (SIGSEGV and its kind) is left open,
// so the crash handler still puts the terminal back.
class SignalsKeptFromNewThreads {
 public:
  SignalsKeptFromNewThreads() {
    sigset_t all;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
      sigdelset(&all, fault);
    }
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsKeptFromNewThreads() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsKeptFromNewThreads(const SignalsKeptFromNewThreads&) = delete;
  SignalsKeptFromNewThreads& operator=(const SignalsKeptFromNewThreads&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace qa
