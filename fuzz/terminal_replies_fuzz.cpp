// The terminal's replies as the program reads them: arbitrary bytes through the key decoder
// while a reply is awaited, each reply it keeps into the terminal's capabilities, and the bytes
// themselves as a control sequence's parameters. Every number stays within its bound, every
// reply is a 7-bit control, and no value read is negative.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/csi_parameters.h"
#include "frontends/terminal/graphics_caps.h"
#include "frontends/terminal/key_decoder.h"
#include "terminal_input.h"

namespace {

bool inBound(int n) { return n >= 0 && n <= qa::term::kLargestParameter; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<TerminalInput> input = terminalInputOf(data, size);
  if (!input) return 0;
  const auto [readSize, utf8, bytes] = *input;

  const qa::term::CsiParameters parameters = qa::term::readCsiParameters(bytes);
  if (parameters.numbers.empty()) std::abort();
  if (parameters.marker != 0 && (parameters.marker < '<' || parameters.marker > '?')) std::abort();
  for (int n : parameters.numbers) {
    if (!inBound(n)) std::abort();
  }

  qa::term::KeyDecoder decoder(utf8);
  decoder.awaitReply(true);
  for (std::size_t at = 0; at < bytes.size(); at += readSize) {
    decoder.feed(bytes.substr(at, readSize), 0);
  }
  decoder.flush();
  qa::term::GraphicsCaps caps;
  for (const std::string& reply : decoder.takeReplies()) {
    if (reply.empty() || reply[0] != '\x1b') std::abort();
    qa::term::readReply(reply, caps);
  }
  for (int n : {caps.colorRegisters, caps.maxWidth, caps.maxHeight, caps.windowWidth,
                caps.windowHeight, caps.cellWidth, caps.cellHeight}) {
    if (!inBound(n)) std::abort();
  }
  if (caps.sixelDisplayMode < 0 || caps.sixelDisplayMode > 2) std::abort();
  return 0;
}
