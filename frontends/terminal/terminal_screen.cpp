#include "frontends/terminal/terminal_screen.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "console/clock.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/term_style.h"

// Last, so its macros touch nothing above.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace qa::term {

namespace {

constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;
// Two short lines, so that even a terminal of 20 x 3 shows all of it.
// Three lines of at most 20 columns, so the whole notice shows in a terminal of 20x3.
constexpr const char* kNoticeWanted = "Enlarge to 80 x 24";
constexpr const char* kNoticeLeave = "Ctrl+C leaves.";
// No screen writes the bottom row in normal use (the function-key line is hidden), so a
// terminal one row short shows rows 1 to 24, and rows 2 to 25 while the bottom one holds text.
constexpr int kShortRows = kRows - 1;

// Removes terminfo's padding ("$<5>"): the program writes to terminals that need none.
std::string withoutPadding(const char* value) {
  std::string out;
  // terminfo answers (char*)-1 for a name that is not a string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// A capability without its padding, or empty where the terminal lacks it.
std::string capability(const char* name) { return withoutPadding(tigetstr(name)); }

bool flag(const char* name) { return tigetflag(name) > 0; }

// A capability with up to two numbers filled in.
std::string filled(const std::string& pattern, long a, long b = 0) {
  if (pattern.empty()) return {};
  return withoutPadding(tparm(pattern.c_str(), a, b, 0L, 0L, 0L, 0L, 0L, 0L, 0L));
}

// The colours of setf and setb are numbered blue first, those of setaf and setab red first.
int oldStyleColor(int color) { return (color & ~5) | ((color & 1) << 2) | ((color & 4) >> 2); }

std::runtime_error unusableTerminal() {
  const char* type = std::getenv("TERM");
  return std::runtime_error(std::string("cannot use the terminal type \"") + (type ? type : "") +
                            "\"");
}

// Reads the terminal's terminfo entry. The console places every cell where it belongs; a
// terminal type that cannot move the cursor (dumb, a printing terminal) would smear the
// pictures into one line. Refused before anything is sent, so the terminal is left exactly as
// it was.
void loadTerminfo() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) throw unusableTerminal();
  if (capability("cup").empty()) {
    del_curterm(cur_term);
    throw unusableTerminal();
  }
}

// How many of the palette's colours a terminal with colour sequences shows.
int colorsShown() {
  // Whoever sets NO_COLOR gets the screens as a terminal without colours shows them.
  if (const char* noColor = std::getenv("NO_COLOR"); noColor != nullptr && *noColor != '\0') {
    return 0;
  }
  const int colors = tigetnum("colors");
  return colors >= 16 ? 16 : (colors >= 8 ? 8 : 0);
}

// The colour sequences, and how many of the palette's colours they reach.
void addColors(TerminalCaps& caps) {
  std::string setaf = capability("setaf"), setab = capability("setab");
  bool oldStyle = false;
  if (setaf.empty() || setab.empty()) {
    setaf = capability("setf");
    setab = capability("setb");
    oldStyle = true;
  }
  caps.setForeground = [setaf, oldStyle](int c) {
    return filled(setaf, oldStyle ? oldStyleColor(c) : c);
  };
  caps.setBackground = [setab, oldStyle](int c) {
    return filled(setab, oldStyle ? oldStyleColor(c) : c);
  };
  caps.paletteSize = !setaf.empty() && !setab.empty() ? colorsShown() : 0;
}

TerminalCaps readCaps() {
  TerminalCaps caps;
  const std::string cup = capability("cup");
  caps.moveTo = [cup](int row, int col) { return filled(cup, row, col); };
  addColors(caps);
  const std::string ech = capability("ech");
  if (!ech.empty()) caps.eraseChars = [ech](int n) { return filled(ech, n); };
  caps.eraseLine = capability("el");
  caps.erasesInBackground = flag("bce");
  caps.resetAttributes = capability("sgr0");
  caps.bold = capability("bold");
  caps.reverse = capability("rev");
  caps.clearScreen = capability("clear");
  caps.cursorLeft = capability("cub1");
  caps.cursorHidden = capability("civis");
  caps.cursorShown = capability("cnorm");
  caps.scrollsAtLastCell = flag("am") && !flag("xenl");
  return caps;
}

// The character the terminal shows for each CP437 code: one the locale cannot show one column
// wide gets its ASCII stand-in.
std::array<char32_t, 256> shownGlyphs(bool unicode) {
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t wide = displayChar(c, unicode);
    glyphs[code] =
        (unicode && ::wcwidth(static_cast<wchar_t>(wide)) != 1) ? displayChar(c, false) : wide;
  }
  return glyphs;
}

// The program's modes: every byte as it comes, eight bits wide; Ctrl+C, Ctrl+Z and Ctrl+S are
// keys to decode. False where standard input has no modes to set.
bool programModesOf(termios& modes) {
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return false;
  modes.c_iflag &= ~(ISTRIP | ICRNL | INLCR | IGNCR | IXON | IXOFF);
  modes.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return true;
}

// Colour registers shared by all pictures, so the console's 16 colours are set once.
constexpr const char* kSharedRegisters = "\x1b[?1070l";
// Sixel display mode off: each picture at the cursor (the terminal's default).
constexpr const char* kSixelScrolling = "\x1b[?80l";
// The colour registers back to the terminal's own, and the terminal's answer to that.
constexpr const char* kResetRegisters = "\x1b[?1;2;0S";
// How long the terminal's answer is waited for at the most.
constexpr std::int64_t kAnswerWaitMicros = 200'000;

// tmux and screen of Debian 12 pass no sixel pictures to the terminal they run in.
bool insideMultiplexer() {
  for (const char* name : {"TMUX", "STY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  }
  const char* type = std::getenv("TERM");
  return type != nullptr &&
         (std::strncmp(type, "screen", 6) == 0 || std::strncmp(type, "tmux", 4) == 0);
}

}  // namespace

TerminalScreen::TerminalScreen(bool graphicsWanted)
    : graphicsWanted_(graphicsWanted && !insideMultiplexer()) {
  tcgetattr(STDIN_FILENO, &shellModes_);
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  loadTerminfo();
  TerminalCaps caps = readCaps();
  writer_ = std::make_unique<FrameWriter>(std::move(caps), shownGlyphs(unicode_), unicode_);
  enterSequence_ = capability("smcup");
  bell_ = capability("bel");
  if (bell_.empty()) bell_.push_back('\a');
  SignalWatch::setCrashRestore(STDOUT_FILENO, restoreSequence(), shellModes_);
  programModes_ = shellModes_;
  modesKnown_ = programModesOf(programModes_);
  takeTerminal();
}

TerminalScreen::~TerminalScreen() {
  giveBack();
  SignalWatch::clearCrashRestore();
  del_curterm(cur_term);
}

std::string TerminalScreen::restoreSequence() {
  return capability("sgr0") + capability("cnorm") + capability("rmcup");
}

void TerminalScreen::takeTerminal() {
  if (modesKnown_) tcsetattr(STDIN_FILENO, TCSANOW, &programModes_);
  // The alternate screen leaves with the first picture, in the same write.
  unsent_ = enterSequence_;
  resized();
}

void TerminalScreen::giveBack() {
  if (sixelModesSet_) restoreSixelModes();
  send(restoreSequence());
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
}

void TerminalScreen::show(const std::vector<int>& changed, const CursorView& cursor) {
  if (pictureShown_) {
    // Back to characters: the screen is cleared of the picture and every cell drawn.
    pictureShown_ = false;
    writer_->forget();
  }
  cursor_ = cursor;
  pictured_ = true;
  flush(changed);
}

void TerminalScreen::resized() {
  winsize size{};
  pixelWidth_ = pixelHeight_ = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    cols_ = size.ws_col;
    pixelWidth_ = size.ws_xpixel;
    pixelHeight_ = size.ws_ypixel;
  } else {
    const int rows = tigetnum("lines"), cols = tigetnum("cols");
    rows_ = rows > 0 ? rows : kFallbackRows;
    cols_ = cols > 0 ? cols : kFallbackColumns;
  }
  fits_ = rows_ >= kShortRows && cols_ >= kColumns;
  originRow_ = rows_ >= kRows ? (rows_ - kRows) / 2 : bottomRowInUse() ? -1 : 0;
  originCol_ = cols_ > kColumns ? (cols_ - kColumns) / 2 : 0;
  writer_->setLayout(rows_, cols_, originRow_, originCol_);
  updateSixelLayout();
  redrawAll();
}

void TerminalScreen::redrawAll() {
  writer_->forget();
  pictureKnown_ = false;
  noticeShown_ = false;
  flush({});
}

void TerminalScreen::suspend() {
  giveBack();
  SignalWatch::stopProcess();
  // The shell may have left the cursor and the modes as it likes them.
  takeTerminal();
}

void TerminalScreen::flush(const std::vector<int>& changed) {
  if (!fits_) {
    drawNotice();
    return;
  }
  // Before the program's first picture there is nothing to show: the alternate screen is
  // entered and cleared with it, in its write.
  if (!pictured_) return;
  if (pictureShown_) {
    drawPicture();
    return;
  }
  if (rows_ < kRows) {
    const int origin = bottomRowInUse() ? -1 : 0;
    if (origin != originRow_) {
      originRow_ = origin;
      writer_->setLayout(rows_, cols_, originRow_, originCol_);
    }
  }
  std::string bytes;
  writer_->draw(wanted_, changed, cursor_, bytes);
  send(bytes);
}

bool TerminalScreen::bottomRowInUse() const {
  if (cursor_.visible && cursor_.row == kRows) return true;
  for (int col = 0; col < kColumns; ++col) {
    if (displayChar(wanted_[(kRows - 1) * kColumns + col].code, false) != U' ') return true;
  }
  return false;
}

void TerminalScreen::ringBell() { send(bell_); }

bool TerminalScreen::setMonochromeMonitor(bool monochrome) {
  // The next picture, which the new display's colours bring, is drawn whole.
  return writer_->setMonochromeMonitor(monochrome);
}

void TerminalScreen::drawNotice() {
  if (noticeShown_) return;
  std::string bytes;
  writer_->clear(bytes);
  const std::string now = "(now " + std::to_string(cols_) + " x " + std::to_string(rows_) + ")";
  const std::string noticeLines[] = {kNoticeWanted, now, kNoticeLeave};
  int row = 0;
  for (const std::string& line : noticeLines) {
    if (row < rows_) writer_->writeLine(row, line.substr(0, 20), bytes);
    ++row;
  }
  send(bytes);
  noticeShown_ = true;
  // Whatever the terminal showed of the console is gone.
  writer_->forget();
  pictureKnown_ = false;
}

void TerminalScreen::useGraphics(const GraphicsCaps& caps) {
  graphics_ = caps;
  if (!knowsPixels() && caps.cellWidth == 0 && caps.windowWidth > 0 && caps.windowHeight > 0) {
    graphics_.cellWidth = caps.windowWidth / cols_;
    graphics_.cellHeight = caps.windowHeight / rows_;
  }
  GraphicsCaps now = graphics_;
  if (knowsPixels()) {
    now.cellWidth = pixelWidth_ / cols_;
    now.cellHeight = pixelHeight_ / rows_;
  }
  if (!canDrawSixel(now)) return;
  const std::string cup = capability("cup");
  sixel_ =
      std::make_unique<SixelPicture>([cup](int row, int col) { return filled(cup, row, col); });
  picture_ = std::make_unique<ColorFrame>();
  updateSixelLayout();
}

void TerminalScreen::updateSixelLayout() {
  if (!sixel_) return;
  // The kernel's pixels follow the window; otherwise a cell keeps the size the terminal said.
  SixelLayout layout =
      layoutIn(rows_, cols_, knowsPixels() ? pixelWidth_ / cols_ : graphics_.cellWidth,
               knowsPixels() ? pixelHeight_ / rows_ : graphics_.cellHeight, graphics_.maxWidth,
               graphics_.maxHeight);
  sixel_->setLayout(layout);
}

void TerminalScreen::showPicture(const ColorFrame& picture, const CursorMark& cursor) {
  *picture_ = picture;
  drawCursorInto(cursor, *picture_);
  pictured_ = true;
  if (!pictureShown_) {
    pictureShown_ = true;
    pictureKnown_ = false;
  }
  flush({});
}

std::string TerminalScreen::sixelModesBack() const {
  return std::string(graphics_.sixelDisplayMode == 1 ? "\x1b[?80h" : "") + "\x1b[?1070" +
         (graphics_.privateColorRegisters == 2 ? "l" : "h");
}

void TerminalScreen::drawPicture() {
  std::string bytes;
  if (!sixelModesSet_) {
    // A terminal that said it was in sixel display mode (pictures from the top-left, not at
    // the cursor) is taken out of it.
    if (graphics_.sixelDisplayMode == 1) bytes += kSixelScrolling;
    bytes += kSharedRegisters;
    sixelModesSet_ = true;
    // A crash cannot wait for the registers' answer; it puts the modes back.
    SignalWatch::setCrashRestore(STDOUT_FILENO, sixelModesBack() + restoreSequence(), shellModes_);
  }
  if (!pictureKnown_) {
    // The characters go, the cursor is hidden, and the picture comes whole.
    writer_->clear(bytes);
    sixel_->forget();
    pictureKnown_ = true;
  }
  std::string image;
  sixel_->draw(*picture_, image);
  bytes += image;
  if (!bytes.empty()) send(bytes);
}

void TerminalScreen::restoreSixelModes() {
  send(kResetRegisters + sixelModesBack() + attributesQuery());
  sixelModesSet_ = false;
  SignalWatch::setCrashRestore(STDOUT_FILENO, restoreSequence(), shellModes_);
  // The registers' answer and the device attributes after it are read here, so that neither
  // reaches the shell; keys typed meanwhile are the program's last and go with it.
  KeyDecoder decoder(unicode_);
  decoder.awaitReply(true);
  GraphicsCaps answer;
  const std::int64_t deadline = steadyMicros() + kAnswerWaitMicros;
  for (std::int64_t left = kAnswerWaitMicros; left > 0; left = deadline - steadyMicros()) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>((left + 999) / 1000)) <= 0) return;
    char bytes[512];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) return;
    decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)), 0);
    for (const std::string& reply : decoder.takeReplies()) {
      if (readReply(reply, answer)) return;
    }
  }
}

void TerminalScreen::send(const std::string& picture) {
  const std::string bytes = std::exchange(unsent_, {}) + picture;
  // A signal that ends the program waits for the picture's last byte: the terminal is put
  // back after a whole picture, never in the middle of a sequence.
  const EndingSignalsHeld held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Another program left the terminal non-blocking: wait until it takes more.
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (n <= 0) {
      // A terminal that has gone away takes no picture; its hang-up ends the program. Whatever
      // it showed is unknown now, so a next picture is drawn whole.
      if (writer_) writer_->forget();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace qa::term
