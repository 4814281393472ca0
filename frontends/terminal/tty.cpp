#include "frontends/terminal/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "frontends/terminal/signal_watch.h"

namespace qa::term {

namespace {

// The program's modes, from the shell's; nothing where standard input has no modes to set.
std::optional<termios> programModesOf(termios modes) {
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return std::nullopt;
  modes.c_iflag &= ~(ISTRIP | ICRNL | INLCR | IGNCR | IXON | IXOFF);
  modes.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

Tty::Tty(std::string restoreSequence) : restoreSequence_(std::move(restoreSequence)) {
  tcgetattr(STDIN_FILENO, &shellModes_);
  programModes_ = programModesOf(shellModes_);
}

Tty::~Tty() { SignalWatch::clearCrashRestore(); }

void Tty::setProgramModes() {
  if (programModes_) tcsetattr(STDIN_FILENO, TCSANOW, &*programModes_);
}

void Tty::setShellModes() { tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_); }

void Tty::stopProcess() { SignalWatch::stopProcess(); }

void Tty::setCrashRestore(const std::string& first) {
  SignalWatch::setCrashRestore(STDOUT_FILENO, first + restoreSequence_, shellModes_);
}

bool Tty::send(const std::string& bytes) {
  const std::string all = std::exchange(unsent_, {}) + bytes;
  // A signal that ends the program waits for the picture's last byte: the terminal is put
  // back after a whole picture, never in the middle of a sequence.
  const EndingSignalsHeld held;
  std::size_t done = 0;
  while (done < all.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, all.data() + done, all.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Another program left the terminal non-blocking: wait until it takes more.
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    // A terminal that has gone away takes nothing more; its hang-up ends the program.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<WindowSize> Tty::windowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace qa::term
