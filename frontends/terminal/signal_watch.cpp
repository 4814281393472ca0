#include "frontends/terminal/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qa::term {

namespace {

volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gSuspend = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gQuit = 0;
int gWakeFd = -1;

// Filled before the terminal is changed, read by the crash handler; kept as plain arrays so
// the handler needs no allocation.
constexpr std::size_t kMaxRestore = 256;
char gRestore[kMaxRestore];
volatile sig_atomic_t gRestoreLength = 0;
int gRestoreFd = -1;
termios gRestoreModes;

// The crash handlers' own stack: a stack overflow leaves no room on the program's, and the
// terminal is put back all the same.
constexpr std::size_t kCrashStackBytes = std::size_t{64} * 1024;
alignas(16) char gCrashStack[kCrashStackBytes];
stack_t gPreviousStack;

constexpr int kWatched[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGINT};
// Every other signal that would end the process: the terminal is put back before it does.
// The real-time signals, which end it too, are added at run time.
constexpr int kFatal[] = {SIGSEGV, SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,   SIGTRAP,
                          SIGSYS,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,  SIGXCPU,
                          SIGPROF, SIGVTALRM, SIGIO,   SIGPWR,  SIGSTKFLT};
// A broken pipe must not end the program in the middle of a picture, and a file size limit
// must not end it in the middle of saving: both then fail as writes, with their error.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
// Faults of the program's own code: a fault with its signal held back ends the process at once,
// without a handler, so these are never held.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction gPrevious[NSIG];

template <typename F>
void forEachFatal(F f) {
  for (int sig : kFatal) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

void wake() {
  const int saved = errno;
  if (gWakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(gWakeFd, &byte, 1);
  }
  errno = saved;
}

void onSignal(int sig) {
  switch (sig) {
    case SIGWINCH:
      gResized = 1;
      break;
    case SIGTSTP:
      gSuspend = 1;
      break;
    case SIGCONT:
      gContinued = 1;
      break;
    default:
      if (gQuit == 0) gQuit = sig;
  }
  wake();
}

void restoreTerminal() {
  const auto length = static_cast<std::size_t>(gRestoreLength);
  if (length == 0 || gRestoreFd < 0) return;
  [[maybe_unused]] const ssize_t n = write(gRestoreFd, gRestore, length);
  tcsetattr(gRestoreFd, TCSAFLUSH, &gRestoreModes);
}

// Installed with SA_RESETHAND, so raising the signal again ends the process as it would
// have ended without the handler.
void onFatal(int sig) {
  restoreTerminal();
  raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, &gPrevious[sig]);
}

// A signal that would end the program is left ignored where whoever started it ignored it
// (nohup, a background job), as a program that sets no handler would ignore it.
void installUnlessIgnored(int sig, void (*handler)(int), int flags) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
    gPrevious[sig] = current;
    return;
  }
  install(sig, handler, flags);
}

bool endsTheProgram(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT; }

// Every signal that ends the program, from outside or from itself, but the faults.
sigset_t heldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kWatched) {
    if (endsTheProgram(sig)) sigaddset(&set, sig);
  }
  forEachFatal([&set](int sig) { sigaddset(&set, sig); });
  for (int sig : kFaults) sigdelset(&set, sig);
  return set;
}

}  // namespace

SignalWatch::SignalWatch() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  gWakeFd = pipe_[1];
  gResized = 0;
  gSuspend = 0;
  gContinued = 0;
  gQuit = 0;
  // SA_RESTART is left out on purpose: a signal must end the wait for keys at once.
  for (int sig : kWatched) {
    if (endsTheProgram(sig)) {
      installUnlessIgnored(sig, onSignal, 0);
    } else {
      install(sig, onSignal, 0);
    }
  }
  stack_t crashStack{};
  crashStack.ss_sp = gCrashStack;
  crashStack.ss_size = sizeof gCrashStack;
  sigaltstack(&crashStack, &gPreviousStack);
  forEachFatal(
      [](int sig) { installUnlessIgnored(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK); });
  for (int sig : kIgnored) install(sig, SIG_IGN, 0);
}

SignalWatch::~SignalWatch() {
  for (int sig : kIgnored) sigaction(sig, &gPrevious[sig], nullptr);
  forEachFatal([](int sig) { sigaction(sig, &gPrevious[sig], nullptr); });
  for (int sig : kWatched) sigaction(sig, &gPrevious[sig], nullptr);
  sigaltstack(&gPreviousStack, nullptr);
  gWakeFd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

SignalWatch::Arrived SignalWatch::take() {
  char drain[64];
  while (read(pipe_[0], drain, sizeof drain) > 0) {
  }
  Arrived arrived;
  arrived.resized = gResized != 0;
  arrived.suspend = gSuspend != 0;
  arrived.continued = gContinued != 0;
  arrived.quit = gQuit;
  gResized = 0;
  gSuspend = 0;
  gContinued = 0;
  return arrived;
}

void SignalWatch::setCrashRestore(int fd, const std::string& sequence, const termios& modes) {
  gRestoreLength = 0;
  const std::size_t length = sequence.size() < kMaxRestore ? sequence.size() : kMaxRestore;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): the handler writes length bytes.
  std::memcpy(gRestore, sequence.data(), length);
  gRestoreModes = modes;
  gRestoreFd = fd;
  // The handler reads the sequence only once its length is set: nothing may move past this.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gRestoreLength = static_cast<sig_atomic_t>(length);
}

void SignalWatch::clearCrashRestore() { gRestoreLength = 0; }

void SignalWatch::restoreAfterCrash() { restoreTerminal(); }

void SignalWatch::stopProcess() {
  struct sigaction previous {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Here the process has been continued.
  sigaction(SIGTSTP, &previous, nullptr);
  gSuspend = 0;
  gContinued = 0;  // the caller redraws anyway
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t held = heldSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace qa::term
