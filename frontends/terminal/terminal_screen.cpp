#include "frontends/terminal/terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>

#include "frontends/terminal/signal_watch.h"
#include "frontends/terminal/term_style.h"

// Last, so its macros touch nothing above.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

// ncurses' own buffered output of one character; exported by libtinfo with the screen
// functions, though no public header declares it.
extern "C" int _nc_outch_sp(SCREEN*, int);

namespace qa::term {

namespace {

// A buffer of about 17 KB: three times the largest picture the program sends (a full
// screen of coloured shades, 5.6 KB), while the pretend-size windows cost only 1.3 MB.
constexpr const char kBufferRows[] = "100";
constexpr const char kBufferColumns[] = "160";
constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;
// Two short lines, so that even a terminal of 20 x 3 shows all of it.
constexpr const char* kNotice[] = {"Please enlarge this", "terminal to 80 x 25."};

// A terminfo capability without its padding ("$<5>"), or empty where the terminal lacks it.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string out;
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

// Sets an environment variable for as long as it lives, then puts back what was there.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentValue() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// The console places every cell where it belongs; a terminal type that cannot move the cursor
// (dumb, a printing terminal) would smear the pictures into one line. Asked before ncurses
// takes the terminal, so a refused one is left exactly as it was.
bool canPlaceCursor() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  const bool placesCursor = !capability("cup").empty();
  del_curterm(cur_term);
  return placesCursor;
}

std::runtime_error unusableTerminal() {
  const char* type = std::getenv("TERM");
  return std::runtime_error(std::string("cannot use the terminal type \"") + (type ? type : "") +
                            "\"");
}

}  // namespace

TerminalScreen::TerminalScreen() {
  tcgetattr(STDIN_FILENO, &shellModes_);
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // ncurses sizes its output buffer once, from the screen size it starts with, and sends a
  // picture in one write only when the picture fits that buffer: a full screen of coloured
  // shades is larger than an 80x25 buffer holds. Starting it on a large pretend size gives
  // a buffer that holds any picture; the real size follows at once.
  const EnvironmentValue pretendRows("LINES", kBufferRows);
  const EnvironmentValue pretendColumns("COLUMNS", kBufferColumns);
  if (!canPlaceCursor()) throw unusableTerminal();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw unusableTerminal();
  SignalWatch::setCrashRestore(STDOUT_FILENO, restoreSequence(), shellModes_);

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // ncurses would look for typeahead between rows and flush before each look; a picture
  // leaves in one write instead.
  typeahead(-1);
  // Until the terminal has been left once, ncurses flushes after every cursor move; leaving
  // it once now, before anything is drawn, lets every picture leave in one write.
  endwin();
  // Every byte as it comes, eight bits wide; Ctrl+C, Ctrl+Z and Ctrl+S are keys to decode.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~(ISTRIP | ICRNL | INLCR | IGNCR | IXON | IXOFF);
    modes.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  if (has_colors() && start_color() == OK) {
    paletteSize_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
  }
  // A CP437 character the locale cannot show one column wide gets its ASCII stand-in.
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t wide = displayChar(c, unicode_);
    glyphs_[code] =
        (unicode_ && ::wcwidth(static_cast<wchar_t>(wide)) != 1) ? displayChar(c, false) : wide;
  }
  resized();
}

TerminalScreen::~TerminalScreen() {
  setCursorVisible(true);
  endwin();
  delscreen(screen_);
  SignalWatch::clearCrashRestore();
}

std::string TerminalScreen::restoreSequence() const {
  return capability("sgr0") + capability("cnorm") + capability("rmcup");
}

void TerminalScreen::show(const Frame& frame, const CursorView& cursor) {
  wanted_ = frame;
  cursor_ = cursor;
  flush();
}

void TerminalScreen::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  } else if (LINES > kFallbackRows || COLS > kFallbackColumns) {
    // No size from the terminal: the start-up's pretend size must not stay.
    const int rows = tigetnum("lines"), cols = tigetnum("cols");
    resize_term(rows > 0 ? rows : kFallbackRows, cols > 0 ? cols : kFallbackColumns);
  }
  fits_ = LINES >= kRows && COLS >= kColumns;
  redrawAll();
}

void TerminalScreen::redrawAll() {
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_.forget();
  cursorKnown_ = false;
  noticeShown_ = false;
  flush();
}

void TerminalScreen::suspend() {
  setCursorVisible(true);
  endwin();
  SignalWatch::stopProcess();
  // The shell may have left the cursor and the modes as it likes them.
  cursorVisible_ = -1;
  reset_prog_mode();
  resized();
}

void TerminalScreen::flush() {
  if (!fits_) {
    drawNotice();
    return;
  }
  const std::vector<int> changed = shown_.update(wanted_);
  for (int i : changed) {
    const ShownCell& cell = wanted_[i];
    const TerminalColors colors = mapColors(cell.fg, cell.bg, paletteSize_);
    attr_t attrs = A_NORMAL;
    if (colors.bold) attrs |= A_BOLD;
    if (colors.reverse) attrs |= A_REVERSE;
    const short pair = paletteSize_ > 0 ? pairFor(colors.fg, colors.bg) : 0;
    const wchar_t text[2] = {static_cast<wchar_t>(glyphs_[cell.code]), L'\0'};
    cchar_t shown;
    setcchar(&shown, text, attrs, pair, nullptr);
    // The bottom right cell reports an error for the scroll it cannot do; it is drawn anyway.
    mvwadd_wch(stdscr, i / kColumns, i % kColumns, &shown);
  }
  const bool cursorMoved =
      !cursorKnown_ || cursor_.visible != shownCursor_.visible ||
      (cursor_.visible && (cursor_.row != shownCursor_.row || cursor_.col != shownCursor_.col));
  if (changed.empty() && !cursorMoved) return;
  shownCursor_ = cursor_;
  cursorKnown_ = true;
  setCursorVisible(cursor_.visible);
  // A hidden cursor may stay wherever drawing left it, which saves moving it.
  leaveok(stdscr, cursor_.visible ? FALSE : TRUE);
  if (cursor_.visible) wmove(stdscr, cursor_.row - 1, cursor_.col - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::drawNotice() {
  if (noticeShown_) return;
  werase(stdscr);
  int row = 0;
  for (const char* line : kNotice) {
    if (row < LINES) mvwaddnstr(stdscr, row, 0, line, COLS);
    ++row;
  }
  setCursorVisible(false);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = true;
  // Whatever the terminal showed of the console is gone.
  shown_.forget();
  cursorKnown_ = false;
}

void TerminalScreen::setCursorVisible(bool visible) {
  if (cursorVisible_ == (visible ? 1 : 0)) return;
  // Into the screen's own output buffer, so that it leaves in the same write as the picture
  // (curs_set would send it at once, in a write of its own).
  const std::string sequence = capability(visible ? "cnorm" : "civis");
  if (!sequence.empty()) tputs_sp(screen_, sequence.c_str(), 1, _nc_outch_sp);
  cursorVisible_ = visible ? 1 : 0;
}

short TerminalScreen::pairFor(short fg, short bg) {
  short& pair = pairs_[(fg & 15) * 16 + (bg & 15)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, fg, bg);
    pair = nextPair_++;
  }
  return pair;
}

}  // namespace qa::term
