#include "frontends/terminal/handshake.h"

#include <cstdlib>
#include <cstring>

#include "console/clock.h"

namespace qa::term {

namespace {

// Sixel display mode off: each picture at the cursor (the terminal's default), and on again.
constexpr std::string_view kSixelScrolling = "\x1b[?80l";
constexpr std::string_view kSixelDisplay = "\x1b[?80h";

// tmux and screen of Debian 12 pass no sixel pictures to the terminal they run in.
bool insideMultiplexer() {
  for (const char* name : {"TMUX", "STY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  }
  const char* type = std::getenv("TERM");
  return type != nullptr &&
         (std::strncmp(type, "screen", 6) == 0 || std::strncmp(type, "tmux", 4) == 0);
}

// The Linux console shows the text of strings it does not know, such as the kitty query.
bool onLinuxConsole() {
  const char* type = std::getenv("TERM");
  return type != nullptr && std::strncmp(type, "linux", 5) == 0;
}

}  // namespace

std::string firstQuestions(bool askKitty) {
  return std::string(askKitty ? kKittyGraphics.bytes : "") + std::string(kDeviceAttributes.bytes);
}

std::string kittyQuestions() {
  return std::string(kWindowPixels.bytes) + std::string(kCellPixels.bytes) +
         std::string(kDeviceAttributes.bytes);
}

std::string sixelQuestions(bool askPixels) {
  std::string out;
  for (const Query& query : {kColorRegisters, kLargestSixel, kSixelDisplayMode}) {
    out += query.bytes;
  }
  if (askPixels) {
    out += kWindowPixels.bytes;
    out += kCellPixels.bytes;
  }
  out += kDeviceAttributes.bytes;
  return out;
}

Handshake::Handshake(Tty& tty, bool graphicsWanted)
    : tty_(tty), mayAskGraphics_(graphicsWanted && !insideMultiplexer()) {}

std::optional<GraphicsCaps> Handshake::askGraphics(KeyDecoder& decoder, bool knowsPixels,
                                                   const WaitForInput& wait) {
  if (!mayAskGraphics_) return std::nullopt;
  GraphicsCaps caps;
  decoder.awaitReply(true);
  tty_.send(firstQuestions(!onLinuxConsole()));
  if (awaitAttributes(decoder, caps, wait)) {
    if (caps.sixel) {
      tty_.send(sixelQuestions(!knowsPixels));
      awaitAttributes(decoder, caps, wait);
    } else if (caps.kittyGraphics && !knowsPixels) {
      tty_.send(kittyQuestions());
      awaitAttributes(decoder, caps, wait);
    }
  }
  decoder.awaitReply(false);
  decoder.takeReplies();
  answers_ = caps;
  return caps;
}

bool Handshake::awaitAttributes(KeyDecoder& decoder, GraphicsCaps& caps, const WaitForInput& wait) {
  const std::int64_t deadline = steadyMicros() + kReplyWaitMicros;
  for (;;) {
    for (const std::string& reply : decoder.takeReplies()) {
      if (readReply(reply, caps)) return true;
    }
    const std::int64_t left = deadline - steadyMicros();
    if (left <= 0 || !wait(left)) return false;
  }
}

std::string Handshake::pictureModes() {
  if (modes_ == PictureModes::Pictures || answers_.sixelDisplayMode != 1) return {};
  // A terminal that said it was in sixel display mode (pictures from the top-left, not at the
  // cursor) is taken out of it, and a crash puts it back.
  modes_ = PictureModes::Pictures;
  tty_.setCrashRestore(std::string(kSixelDisplay));
  return std::string(kSixelScrolling);
}

void Handshake::putPictureModesBack() {
  if (modes_ == PictureModes::Terminals) return;
  tty_.send(std::string(kSixelDisplay));
  modes_ = PictureModes::Terminals;
  tty_.setCrashRestore();
}

}  // namespace qa::term
