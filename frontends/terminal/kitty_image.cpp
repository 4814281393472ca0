#include "frontends/terminal/kitty_image.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "frontends/loaded_library.h"

namespace qa::term {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// zlib, opened at the first picture that goes out compressed: a start that shows characters,
// as most do, then maps and relocates no compression library before its first picture.
struct Zlib {
  uLong (*compressBound)(uLong) = nullptr;
  int (*compress2)(Bytef*, uLongf*, const Bytef*, uLong, int) = nullptr;
};

// Kept open for the pictures after the first; nullptr where the library is not installed.
const Zlib* zlib() {
  static const Zlib* const loaded = []() -> const Zlib* {
    static Zlib functions;
    void* library = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    if (!lookUp(library, "compressBound", functions.compressBound) ||
        !lookUp(library, "compress2", functions.compress2)) {
      dlclose(library);
      return nullptr;
    }
    return &functions;
  }();
  return loaded;
}

std::string deflated(const std::vector<std::uint8_t>& raw) {
  const Zlib* z = zlib();
  if (z == nullptr) throw std::runtime_error("cannot compress a picture: libz.so.1 is missing");
  uLongf size = z->compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (z->compress2(reinterpret_cast<Bytef*>(out.data()), &size, raw.data(),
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
