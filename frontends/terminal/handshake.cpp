#include "frontends/terminal/handshake.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/clock.h"

namespace qa::term {

namespace {

// Sixel display mode off: each picture at the cursor (the terminal's default).
constexpr std::string_view kSixelScrolling = "\x1b[?80l";
// Colour registers shared by all pictures.
constexpr std::string_view kSharedRegisters = "\x1b[?1070l";

// tmux and screen of Debian 12 pass no sixel pictures to the terminal they run in.
bool insideMultiplexer() {
  for (const char* name : {"TMUX", "STY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  }
  const char* type = std::getenv("TERM");
  return type != nullptr &&
         (std::strncmp(type, "screen", 6) == 0 || std::strncmp(type, "tmux", 4) == 0);
}

// Standard input straight into `decoder`, when no device reads it any more (at exit).
bool readInputInto(KeyDecoder& decoder, std::int64_t micros) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, static_cast<int>((micros + 999) / 1000)) <= 0) return false;
  char bytes[512];
  const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (n <= 0) return false;
  decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)), 0);
  return true;
}

}  // namespace

std::string sixelQuestions(bool askPixels) {
  std::string out;
  for (const Query& query :
       {kColorRegisters, kLargestSixel, kSixelDisplayMode, kPrivateColorRegisters}) {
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
  tty_.send(std::string(kDeviceAttributes.bytes));
  if (awaitAttributes(decoder, caps, wait) && caps.sixel) {
    tty_.send(sixelQuestions(!knowsPixels));
    awaitAttributes(decoder, caps, wait);
  }
  decoder.awaitReply(false);
  decoder.takeReplies();
  answers_ = caps;
  return caps;
}

bool Handshake::awaitAttributes(KeyDecoder& decoder, GraphicsCaps& caps, const WaitForInput& wait,
                                std::int64_t micros) {
  const std::int64_t deadline = steadyMicros() + micros;
  for (;;) {
    for (const std::string& reply : decoder.takeReplies()) {
      if (readReply(reply, caps)) return true;
    }
    const std::int64_t left = deadline - steadyMicros();
    if (left <= 0 || !wait(left)) return false;
  }
}

std::string Handshake::modesBack() const {
  return std::string(answers_.sixelDisplayMode == 1 ? "\x1b[?80h" : "") + "\x1b[?1070" +
         (answers_.privateColorRegisters == 2 ? "l" : "h");
}

std::string Handshake::pictureModes() {
  if (modes_ == PictureModes::Pictures) return {};
  std::string bytes;
  // A terminal that said it was in sixel display mode (pictures from the top-left, not at the
  // cursor) is taken out of it.
  if (answers_.sixelDisplayMode == 1) bytes += kSixelScrolling;
  bytes += kSharedRegisters;
  modes_ = PictureModes::Pictures;
  // A crash cannot wait for the registers' answer; it puts the modes back.
  tty_.setCrashRestore(modesBack());
  return bytes;
}

void Handshake::putPictureModesBack(bool utf8) {
  if (modes_ == PictureModes::Terminals) return;
  tty_.send(std::string(kResetColorRegisters.bytes) + modesBack() +
            std::string(kDeviceAttributes.bytes));
  modes_ = PictureModes::Terminals;
  tty_.setCrashRestore();
  KeyDecoder decoder(utf8);
  decoder.awaitReply(true);
  GraphicsCaps answer;
  awaitAttributes(
      decoder, answer, [&decoder](std::int64_t micros) { return readInputInto(decoder, micros); },
      kLeavingReplyWaitMicros);
}

}  // namespace qa::term
