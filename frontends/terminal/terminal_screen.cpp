#include "frontends/terminal/terminal_screen.h"

#include <langinfo.h>

#include <cstring>
#include <utility>

#include "frontends/terminal/glyph_stand_ins.h"
#include "frontends/terminal/kitty_image.h"
#include "frontends/terminal/short_window.h"

namespace qa::term {

namespace {

constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;
// Three lines of at most 20 columns, so the whole notice shows in a terminal of 20x3.
constexpr const char* kNoticeWanted = "Enlarge to 80 x 24";
constexpr const char* kNoticeLeave = "Ctrl+C leaves.";
constexpr std::size_t kNoticeWidth = 20;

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
  // Kitty images would stay in the terminal's memory, and on its screen.
  send((kittyImages_ ? kittyDeleteAll() : std::string()) + terminfo_.restoreSequence());
  tty_.setShellModes();
}

void TerminalScreen::show(const std::vector<int>& changed, const CursorView& cursor) {
  // Back from a picture to characters: the screen is cleared of the picture and every cell
  // drawn.
  if (content_ == Content::Picture) {
    writer_->forget();
    // Kitty images stand over the text: they go with the picture.
    if (kittyImages_) tty_.sendWithNext(kittyDeleteAll());
  }
  content_ = Content::Cells;
  cursor_ = cursor;
  flush(changed);
}

bool TerminalScreen::fits() const { return size_.cols >= kColumns && rowsFit_; }

void TerminalScreen::placeRows() {
  if (size_.rows >= kRows) {
    rowsFit_ = true;
    originRow_ = (size_.rows - kRows) / 2;
    return;
  }
  // A picture is fitted to the window whole, whatever its rows: none of them is lost.
  if (content_ == Content::Picture && sixelLayout_) {
    rowsFit_ = true;
    return;
  }
  const std::optional<int> origin = shortWindowOrigin(wanted_, cursor_, size_.rows);
  rowsFit_ = origin.has_value();
  if (origin && *origin != originRow_) {
    originRow_ = *origin;
    writer_->setLayout(size_.rows, size_.cols, originRow_, originCol_);
  }
}

void TerminalScreen::resized() {
  if (const std::optional<WindowSize> size = Tty::windowSize()) {
    size_ = *size;
  } else {
    const int rows = terminfo_.entryRows(), cols = terminfo_.entryColumns();
    size_ = {rows > 0 ? rows : kFallbackRows, cols > 0 ? cols : kFallbackColumns, 0, 0};
  }
  originCol_ = size_.cols > kColumns ? (size_.cols - kColumns) / 2 : 0;
  placeRows();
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
  placeRows();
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
  std::string bytes;
  writer_->draw(wanted_, changed, cursor_, bytes);
  send(bytes);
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
  const GraphicsCaps now = inWindow(graphics_, size_);
  // Sixel where the terminal draws it (Konsole, which takes both, shows sixel exactly),
  // otherwise kitty images.
  if (canDrawSixel(now)) {
    sixel_ = std::make_unique<SixelWriter>(terminfo_.moveTo());
  } else if (canDrawKitty(now)) {
    sixel_ = std::make_unique<SixelWriter>(terminfo_.moveTo(), PictureProtocol::Kitty);
    kittyImages_ = true;
  } else {
    return;
  }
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
