#include "frontends/terminal/kitty_image.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace qa::term {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string deflated(const std::vector<std::uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, raw.data(),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress a picture");
  }
  out.resize(size);
  return out;
}

std::string base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < left ? static_cast<std::uint8_t>(bytes[at + k]) : 0U);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= left ? kBase64[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

}  // namespace

void appendKittyImage(const std::vector<std::uint8_t>& rgb, int width, int height,
                      std::string& out) {
  const std::string payload = base64(deflated(rgb));
  // RGB (f=24), compressed (o=z), shown at once (a=T), no replies (q=2), the cursor where it
  // was (C=1).
  std::string control =
      "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(width) + ",v=" + std::to_string(height) + ",";
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kKittyPieceBytes) {
    const bool last = at + kKittyPieceBytes >= payload.size();
    out += "\x1b_G";
    out += control;
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kKittyPieceBytes);
    out += "\x1b\\";
    // The pieces after the first carry only whether more follow.
    control = "";
  }
}

std::string kittyDeleteAll() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace qa::term
