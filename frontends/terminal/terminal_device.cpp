#include "frontends/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/clock.h"

namespace qa::term {

namespace {

// Status of a program ended by Ctrl+C, as a shell reports a break.
constexpr int kInterruptStatus = 128 + SIGINT;

}  // namespace

TerminalDevice::TerminalDevice(TerminalScreen& screen, SignalWatch& signals, TerminalSound& sound)
    : screen_(screen), signals_(signals), sound_(sound), decoder_(screen.unicode()) {}

void TerminalDevice::present(const ScreenBuffer& screen, const CursorView& cursor) {
  const bool graphics = screen.mode() == ScreenMode::Graphics;
  // Asked when the graphics screen first shows, so text screens send nothing new at all.
  if (graphics && !graphicsAsked_) askGraphics();
  const Damage& damage = presenter_.present(screen, cursor);
  if (damage.cells.empty() && !damage.cursorChanged) return;
  // The cells are chosen while a picture shows too: where the window stops holding a readable
  // picture, they stand in for it at once.
  // A neighbour of a changed cell of pixels that still reads the same costs no bytes.
  ShownCells& wanted = screen_.wanted();
  const std::vector<int> toChoose = cellsToChoose(screen, damage.cells);
  std::vector<int> cells;
  // The cursor's cells, where it was and where it is, may join them.
  cells.reserve(toChoose.size() + 2);
  auto changed = damage.cells.begin();
  for (int i : toChoose) {
    while (changed != damage.cells.end() && *changed < i) ++changed;
    const bool neighbourOnly = changed == damage.cells.end() || *changed != i;
    const ShownCell chosen = chooseCell(screen, i / kColumns + 1, i % kColumns + 1);
    if (neighbourOnly && chosen == wanted[i]) continue;
    wanted[i] = chosen;
    cells.push_back(i);
  }
  chooseCursorCell(screen, cells);
  if (graphics && screen_.drawsSixel()) {
    screen_.showPicture(presenter_.screenPixels(), presenter_.cursor(), cells, cursor);
    return;
  }
  screen_.show(cells, cursor);
}

void TerminalDevice::chooseCursorCell(const ScreenBuffer& screen, std::vector<int>& cells) {
  ShownCells& wanted = screen_.wanted();
  const CursorMark& mark = presenter_.cursor();
  const int cursorCell = mark.visible ? (mark.row - 1) * kColumns + mark.col - 1 : -1;
  for (const int i : {cursorCell_, cursorCell}) {
    if (i < 0) continue;
    ShownCell chosen = chooseCell(screen, i / kColumns + 1, i % kColumns + 1);
    if (i == cursorCell && chosen.code == ' ') chosen.fg = mark.colors[0];
    if (chosen == wanted[i]) continue;
    wanted[i] = chosen;
    const auto at = std::lower_bound(cells.begin(), cells.end(), i);
    if (at == cells.end() || *at != i) cells.insert(at, i);
  }
  cursorCell_ = cursorCell;
}

void TerminalDevice::askGraphics() {
  graphicsAsked_ = true;
  // Keys typed meanwhile wait in the queue for the screen that asks for them.
  const std::optional<GraphicsCaps> caps =
      screen_.handshake().askGraphics(decoder_, screen_.knowsPixels(), [this](std::int64_t micros) {
        takeSignals();
        wait(micros);
        return true;
      });
  if (caps) screen_.useGraphics(*caps);
}

void TerminalDevice::setMonochromeMonitor(bool monochrome) {
  // Every cell comes anew in the display's colours, even one the next picture leaves as it is.
  if (screen_.setMonochromeMonitor(monochrome)) presenter_.forget();
}

std::optional<Key> TerminalDevice::readKey(int timeoutMs) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : steadyMicros() + timeoutMs * 1000LL;
  bool first = true;
  for (;;) {
    takeSignals();
    // While the terminal is too small the learner sees no question, so no key answers one.
    if (screen_.fits() && !keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    std::int64_t left = -1;
    if (deadline >= 0) {
      left = deadline - steadyMicros();
      if (left < 0) left = 0;
      if (left == 0 && !first) return std::nullopt;
    }
    first = false;
    wait(left);
  }
}

void TerminalDevice::sleepMicros(std::int64_t micros) {
  std::int64_t last = steadyMicros();
  while (micros > 0) {
    takeSignals();
    wait(micros);
    const std::int64_t now = steadyMicros();
    // The pause stands still while the console cannot be seen.
    if (screen_.fits()) micros -= now - last;
    last = now;
  }
}

void TerminalDevice::play(const Tune& tune) { sound_.play(tune, screen_); }

void TerminalDevice::suspend() {
  sound_.stopWithProgram();
  screen_.suspend();
  sound_.continueWithProgram();
}

std::int64_t TerminalDevice::nowMicros() { return wallClockMicros(); }

void TerminalDevice::wait(std::int64_t timeoutMicros) {
  std::int64_t limit = timeoutMicros;
  if (decoder_.pending()) {
    const std::int64_t escLeft = decoder_.heldUntil() - steadyMicros();
    if (escLeft <= 0) {
      queue(decoder_.flush());
      return;
    }
    if (limit < 0 || escLeft < limit) limit = escLeft;
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
  timespec span{};
  timespec* spanPtr = nullptr;
  if (limit >= 0) {
    span.tv_sec = static_cast<time_t>(limit / 1'000'000);
    span.tv_nsec = static_cast<long>(limit % 1'000'000) * 1000;
    spanPtr = &span;
  }
  const int ready = ppoll(fds, 2, spanPtr, nullptr);
  if (ready < 0) return;  // a signal: the caller looks at the flags
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) takeInput();
  if (ready == 0) queue(decoder_.expire(steadyMicros()));
}

void TerminalDevice::takeInput() {
  char bytes[4096];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone away: there is nobody left to wait for.
    quitSignal_ = 0;
    throw ProgramQuit{128 + SIGHUP};
  }
  if (n < 0) return;
  queue(decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), steadyMicros()));
}

void TerminalDevice::queue(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& event : events) {
    switch (event.kind) {
      case KeyEvent::Kind::Key:
        // Typed while the notice hides the console: the learner cannot see what it answers.
        // Heard again at once, even while the program is busy; the screens ignore the key.
        sayAgainAt(event.key);
        if (screen_.fits()) keys_.push_back(event.key);
        break;
      case KeyEvent::Kind::Interrupt:
        throw ProgramQuit{kInterruptStatus};
      case KeyEvent::Kind::Suspend:
        suspend();
        break;
    }
  }
}

void TerminalDevice::takeSignals() {
  const SignalWatch::Arrived arrived = signals_.take();
  if (arrived.quit != 0) {
    quitSignal_ = arrived.quit;
    throw ProgramQuit{128 + arrived.quit};
  }
  if (arrived.suspend) {
    suspend();
  } else if (arrived.continued) {
    screen_.resumed();
  } else if (arrived.resized) {
    screen_.resized();
  }
}

}  // namespace qa::term
