// Every question the program puts to the terminal, each named with the reply it expects, and
// the one wait for those replies. The questions go out once, when the graphics screen first
// shows (what the terminal draws); device attributes go last each time, since every terminal
// answers them, so their reply says that all answers are in. Nothing is asked at exit: the
// pictures leave the terminal's colour registers and their modes alone, so there is nothing to
// read back. What the answers mean is graphics_caps.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/tty.h"

namespace qa::term {

// A question and the form of its reply (Ps: a number the terminal fills in).
struct Query {
  std::string_view bytes;
  std::string_view reply;
};

// Primary device attributes: the terminal's class, then its features (4: sixel pictures).
inline constexpr Query kDeviceAttributes{"\x1b[c", "CSI ? Pclass ; Pfeature ... c"};
// A query image of the kitty graphics protocol, one RGB pixel, stored nowhere: a terminal that
// draws kitty images answers it before the device attributes; others ignore it.
inline constexpr Query kKittyGraphics{"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\",
                                      "APC G i=31 ; OK ST"};
// XTSMGRAPHICS, which wants its third parameter even to read a value: the number of colour
// registers, and the largest sixel picture. Status 0 is success.
inline constexpr Query kColorRegisters{"\x1b[?1;1;0S", "CSI ? 1 ; Pstatus ; Pcount S"};
inline constexpr Query kLargestSixel{"\x1b[?2;4;0S", "CSI ? 2 ; Pstatus ; Pwidth ; Pheight S"};
// DECRQM of sixel display mode: 1 set, 2 reset, 3 always set, 4 always reset, 0 unknown.
inline constexpr Query kSixelDisplayMode{"\x1b[?80$p", "CSI ? 80 ; Pstate $ y"};
// The text area and one cell in pixels, height first.
inline constexpr Query kWindowPixels{"\x1b[14t", "CSI 4 ; Pheight ; Pwidth t"};
inline constexpr Query kCellPixels{"\x1b[16t", "CSI 6 ; Pheight ; Pwidth t"};

// How long the terminal's answer to a round of questions is waited for at the most; a
// terminal that answers nothing at all is waited for this long, once.
constexpr std::int64_t kReplyWaitMicros = 200'000;

// The first question: the kitty query image where the terminal may be asked it, and the device
// attributes, whose reply ends the wait.
std::string firstQuestions(bool askKitty);
// What a sixel terminal is asked after its device attributes: colour registers, the largest
// picture, sixel display mode, the window and cell size in pixels where the kernel does not know
// them (`askPixels`), and the device attributes again, whose reply ends the wait.
std::string sixelQuestions(bool askPixels);
// What a terminal that draws kitty images is asked where the kernel does not know the window's
// pixels: the window and cell size in pixels, and the device attributes again.
std::string kittyQuestions();

class Handshake {
 public:
  // Waits up to `micros` for input and feeds it to the decoder that is waiting for replies;
  // false when no more input can come.
  using WaitForInput = std::function<bool(std::int64_t micros)>;

  // `graphicsWanted`: false keeps the graphics screen in characters (--no-graphics).
  Handshake(Tty& tty, bool graphicsWanted);

  // Whether the terminal may be asked what it draws: not where the learner said no, nor inside
  // tmux or screen, which pass no sixel pictures on.
  bool mayAskGraphics() const { return mayAskGraphics_; }
  // Asks whether the terminal draws sixel pictures and what it takes of them, through
  // `decoder`, which keeps the keys typed meanwhile; nothing where it may not ask.
  // `knowsPixels`: the kernel knows the window's size in pixels.
  std::optional<GraphicsCaps> askGraphics(KeyDecoder& decoder, bool knowsPixels,
                                          const WaitForInput& wait);

  // The mode a sixel picture needs (pictures where the cursor is), before the first picture;
  // empty while it is set, or where the terminal was in it already. Each picture sets the
  // colour registers it uses itself, so the registers' mode is left as the terminal has it.
  std::string pictureModes();
  // Puts sixel display mode back where the pictures took the terminal out of it; nothing to
  // wait for.
  void putPictureModesBack();

 private:
  // Waits for the device attributes that end the terminal's answer, at most kReplyWaitMicros;
  // false when they did not come.
  static bool awaitAttributes(KeyDecoder& decoder, GraphicsCaps& caps, const WaitForInput& wait);

  Tty& tty_;
  const bool mayAskGraphics_;
  GraphicsCaps answers_;
  // Whose modes the terminal is in: its own, or the pictures', which go back to its own
  // before the shell has the terminal again.
  enum class PictureModes { Terminals, Pictures };
  PictureModes modes_ = PictureModes::Terminals;
};

}  // namespace qa::term
