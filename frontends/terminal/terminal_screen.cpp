#include "frontends/terminal/terminal_screen.h"

#include <langinfo.h>

#include <cstring>
#include <utility>

#include "frontends/terminal/glyph_stand_ins.h"

namespace qa::term {

namespace {

constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;
// Three lines of at most 20 columns, so the whole notice shows in a terminal of 20x3.
constexpr const char* kNoticeWanted = "Enlarge to 80 x 24";
constexpr const char* kNoticeLeave = "Ctrl+C leaves.";
constexpr std::size_t kNoticeWidth = 20;
// No screen writes the bottom row in normal use (the function-key line is hidden), so a
// terminal one row short shows rows 1 to 24, and rows 2 to 25 while the bottom one holds text.
constexpr int kShortRows = kRows - 1;

bool localeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

TerminalScreen::TerminalScreen(bool graphicsWanted)
    : tty_(terminfo_.restoreSequence()),
      handshake_(tty_, graphicsWanted),
      writer_(std::make_unique<CellWriter>(terminfo_.writerCaps(), shownGlyphs(localeIsUtf8()),
                                           localeIsUtf8())) {
  tty_.setCrashRestore();
  takeTerminal();
}

TerminalScreen::~TerminalScreen() { giveBack(); }

void TerminalScreen::takeTerminal() {
  tty_.setProgramModes();
  // The alternate screen leaves with the first picture, in the same write.
  tty_.sendWithNext(terminfo_.enterSequence());
  resized();
}

void TerminalScreen::giveBack() {
  handshake_.putPictureModesBack();
  send(terminfo_.restoreSequence());
  tty_.setShellModes();
}

void TerminalScreen::show(const std::vector<int>& changed, const CursorView& cursor) {
  // Back from a picture to characters: the screen is cleared of the picture and every cell
  // drawn.
  if (content_ == Content::Picture) writer_->forget();
  content_ = Content::Cells;
  cursor_ = cursor;
  flush(changed);
}

bool TerminalScreen::fits() const { return size_.rows >= kShortRows && size_.cols >= kColumns; }

void TerminalScreen::resized() {
  if (const std::optional<WindowSize> size = Tty::windowSize()) {
    size_ = *size;
  } else {
    const int rows = terminfo_.entryRows(), cols = terminfo_.entryColumns();
    size_ = {rows > 0 ? rows : kFallbackRows, cols > 0 ? cols : kFallbackColumns, 0, 0};
  }
  originRow_ = size_.rows >= kRows ? (size_.rows - kRows) / 2 : bottomRowInUse() ? -1 : 0;
  originCol_ = size_.cols > kColumns ? (size_.cols - kColumns) / 2 : 0;
  writer_->setLayout(size_.rows, size_.cols, originRow_, originCol_);
  updateSixelLayout();
  redrawAll();
}

void TerminalScreen::redrawAll() {
  writer_->forget();
  held_ = Held::Unknown;
  flush({});
}

void TerminalScreen::suspend() {
  giveBack();
  Tty::stopProcess();
  // The shell may have left the cursor and the modes as it likes them.
  takeTerminal();
}

void TerminalScreen::flush(const std::vector<int>& changed) {
  if (!fits()) {
    drawNotice();
    return;
  }
  switch (content_) {
    case Content::Nothing:
      // Before the program's first picture there is nothing to show: the alternate screen is
      // entered and cleared with it, in its write.
      return;
    case Content::Picture:
      if (sixelLayout_) {
        drawPicture();
        return;
      }
      // The cells stand in for a picture the window cannot hold: the picture goes with them.
      if (held_ == Held::Picture) {
        writer_->forget();
        held_ = Held::Unknown;
      }
      break;
    case Content::Cells:
      break;
  }
  if (size_.rows < kRows) {
    const int origin = bottomRowInUse() ? -1 : 0;
    if (origin != originRow_) {
      originRow_ = origin;
      writer_->setLayout(size_.rows, size_.cols, originRow_, originCol_);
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

void TerminalScreen::ringBell() { send(terminfo_.bellSequence()); }

bool TerminalScreen::setMonochromeMonitor(bool monochrome) {
  // The next picture, which the new display's colours bring, is drawn whole.
  return writer_->setMonochromeMonitor(monochrome);
}

void TerminalScreen::drawNotice() {
  if (held_ == Held::Notice) return;
  std::string bytes;
  writer_->clear(bytes);
  const std::string now =
      "(now " + std::to_string(size_.cols) + " x " + std::to_string(size_.rows) + ")";
  const std::string noticeLines[] = {kNoticeWanted, now, kNoticeLeave};
  int row = 0;
  for (const std::string& line : noticeLines) {
    if (row < size_.rows) writer_->writeLine(row, line.substr(0, kNoticeWidth), bytes);
    ++row;
  }
  send(bytes);
  // Whatever the terminal showed of the console is gone.
  held_ = Held::Notice;
  writer_->forget();
}

void TerminalScreen::useGraphics(const GraphicsCaps& caps) {
  graphics_ = withCellFromWindow(caps, size_);
  if (!canDrawSixel(inWindow(graphics_, size_))) return;
  sixel_ = std::make_unique<SixelWriter>(terminfo_.moveTo());
  picture_ = std::make_unique<ScreenPixels>();
  updateSixelLayout();
}

void TerminalScreen::updateSixelLayout() {
  if (!sixel_) return;
  sixelLayout_ = sixelLayoutFor(inWindow(graphics_, size_), size_);
  if (sixelLayout_) sixel_->setLayout(*sixelLayout_);
}

void TerminalScreen::showPicture(const ScreenPixels& picture, const CursorMark& mark,
                                 const std::vector<int>& changed, const CursorView& cursor) {
  *picture_ = picture;
  drawCursorInto(mark, *picture_);
  cursor_ = cursor;
  if (content_ != Content::Picture) {
    content_ = Content::Picture;
    if (held_ == Held::Picture) held_ = Held::Unknown;
  }
  flush(changed);
}

void TerminalScreen::drawPicture() {
  std::string bytes = handshake_.pictureModes();
  if (held_ != Held::Picture) {
    // The characters go, the cursor is hidden, and the picture comes whole.
    writer_->clear(bytes);
    sixel_->forget();
    held_ = Held::Picture;
  }
  std::string image;
  sixel_->draw(*picture_, image);
  bytes += image;
  if (!bytes.empty()) send(bytes);
}

void TerminalScreen::send(const std::string& bytes) {
  // Whatever a terminal that has gone away showed is unknown now, so a next picture is drawn
  // whole.
  if (!tty_.send(bytes)) writer_->forget();
}

}  // namespace qa::term
