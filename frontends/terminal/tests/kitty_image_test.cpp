/*
 * Turns kitty graphics bytes back into pixels and compares them with what was drawn. readImages
 * splits the bytes into escape sequences, decodes the base64 of each piece, gathers the compressed
 * data and inflates it once the last piece arrives. One test gives noise straight to
 * appendKittyImage; the other rasterizes a ScreenBuffer and draws it through a single SixelWriter,
 * whose later output depends on the frames it drew before.
 */
#include "frontends/terminal/kitty_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_buffer.h"
#include "frontends/terminal/sixel.h"

namespace qa::term {
namespace {

// One image of the kitty graphics protocol as a terminal reads it: the keys of its first
// piece, and its pixels put together from every piece.
struct KittyImage {
  std::map<std::string, std::string> keys;
  // Stays empty until the piece with m=0 has been read, because the pieces are parts of one
  // compressed stream.
  std::vector<std::uint8_t> rgb;
  int pieces = 0;
};

// Each character adds six bits, and a byte leaves as soon as eight are held: "TW" is 19 and 22,
// twelve bits, which gives the byte 77 and keeps four bits. Bits already used stay in group, but
// the cast to a byte cuts them off.
std::vector<std::uint8_t> fromBase64(std::string_view text) {
  const std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    group = group << 6 | static_cast<std::uint32_t>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return out;
}

// The size must be the exact unpacked size: uncompress fails if the data needs more room, and the
// length check catches data that ends early.
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& packed, std::size_t size) {
  std::vector<std::uint8_t> out(size);
  auto length = static_cast<uLongf>(size);
  EXPECT_EQ(uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())),
            Z_OK);
  EXPECT_EQ(length, size);
  return out;
}

// The images in `bytes`, each after the cursor move before it ("row;col" from 1), in order.
std::vector<std::pair<std::string, KittyImage>> readImages(std::string_view bytes) {
  std::vector<std::pair<std::string, KittyImage>> images;
  std::vector<std::uint8_t> packed;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string_view::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t end = bytes.find("\x1b\\", at);
    const std::size_t semicolon = bytes.find(';', at);
    // A piece without a payload has no semicolon of its own, so the search may find a later one or
    // none; the smaller position keeps the keys inside this piece.
    const std::string_view control = bytes.substr(at + 3, std::min(semicolon, end) - at - 3);
    std::map<std::string, std::string> keys;
    for (std::size_t k = 0; k < control.size();) {
      const std::size_t comma = std::min(control.find(',', k), control.size());
      const std::string_view pair = control.substr(k, comma - k);
      keys[std::string(pair.substr(0, pair.find('=')))] =
          std::string(pair.substr(pair.find('=') + 1));
      k = comma + 1;
    }
    // A delete command carries no pixels, so it must neither open an image nor count as a piece.
    if (keys.contains("a") && keys["a"] == "d") continue;
    const std::string_view payload =
        semicolon < end ? bytes.substr(semicolon + 1, end - semicolon - 1) : std::string_view();
    EXPECT_LE(payload.size(), kKittyPieceBytes);
    // Only the first piece of an image names an action; later pieces go to the image opened last.
    // The nearest escape sequence before it must therefore be the cursor move.
    if (keys.contains("a")) {
      const std::size_t move = bytes.rfind("\x1b[", at);
      const std::string_view cell = bytes.substr(move + 2, bytes.find('H', move) - move - 2);
      images.emplace_back(std::string(cell), KittyImage{keys, {}, 0});
      packed.clear();
    }
    ++images.back().second.pieces;
    const std::vector<std::uint8_t> piece = fromBase64(payload);
    packed.insert(packed.end(), piece.begin(), piece.end());
    if (keys["m"] == "0") {
      KittyImage& image = images.back().second;
      // Three bytes per pixel, so 200 by 100 pixels unpack to 60000 bytes.
      const std::size_t size = std::stoul(image.keys["s"]) * std::stoul(image.keys["v"]) * 3;
      image.rgb = inflated(packed, size);
    }
  }
  return images;
}

// Takes red, green and blue from the high byte down, so 0x123456 becomes 0x12, 0x34, 0x56.
std::vector<std::uint8_t> rgbOf(const std::vector<std::uint8_t>& colors) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t c : colors) {
    for (int shift : {16, 8, 0}) out.push_back(static_cast<std::uint8_t>(kPalette[c] >> shift));
  }
  return out;
}

TEST(KittyImage, PiecesOfAtMost4096BytesWithTheImageWhole) {
  // Noise, which compresses badly: many pieces.
  std::vector<std::uint8_t> rgb(200 * 100 * 3);
  // The fixed seed gives the same noise on each run. Its 60000 bytes hardly shrink and grow to
  // about 80000 in base64, roughly 20 pieces, well over the 10 asked for below.
  std::uint32_t seed = 1;
  for (std::uint8_t& b : rgb)
    b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  std::string out;
  appendKittyImage(rgb, 200, 100, out);
  // readImages takes the cell from the move before an image, so one is put in front here.
  const auto images = readImages("\x1b[1;1H" + out);
  ASSERT_EQ(images.size(), 1u);
  const KittyImage& image = images[0].second;
  EXPECT_GT(image.pieces, 10);
  // RGB, compressed, shown at once at the cursor, which stays, and no replies.
  for (const auto& [key, value] : std::map<std::string, std::string>{{"a", "T"},
                                                                     {"f", "24"},
                                                                     {"o", "z"},
                                                                     {"q", "2"},
                                                                     {"C", "1"},
                                                                     {"s", "200"},
                                                                     {"v", "100"}}) {
    EXPECT_EQ(image.keys.at(key), value) << key;
  }
  EXPECT_EQ(image.rgb, rgb);
}

// Rows and columns count from 0 here but from 1 in the escape sequence, so 0, 0 becomes "1;1".
std::string moveTo(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

ScreenPixels pixelsOf(const ScreenBuffer& screen) {
  ScreenPixels frame{};
  rasterize(screen, frame);
  return frame;
}

// kitty's cells of 9x18 at 80x25: the picture 1:1 at 40,32 of the window but its last two rows.
TEST(KittyImage, TheGraphicsScreenAsKittyImages) {
  ScreenBuffer screen;
  screen.setMode(ScreenMode::Graphics);
  screen.clear(1);
  screen.line(0, 0, 639, 349, 14);
  SixelWriter picture(moveTo, PictureProtocol::Kitty);
  picture.setLayout({9, 18, 25, 80});
  // 80 columns of 9 make 720 pixels, leaving 40 on each side of 640. 23 rows of 18 make 414,
  // leaving 32 above and below 350.
  ASSERT_EQ(picture.placement(), (SixelPlacement{40, 32, 640, 350}));
  std::string first;
  picture.draw(pixelsOf(screen), first);
  EXPECT_EQ(first.find(kittyDeleteAll()), 0u) << "the images before go first";
  auto images = readImages(first);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].first, "1;1");
  const KittyImage& whole = images[0].second;
  ASSERT_EQ(whole.keys.at("s"), "720");
  ASSERT_EQ(whole.keys.at("v"), std::to_string(23 * 18));
  // Black around the picture; the picture pixel for pixel.
  const ScreenPixels frame = pixelsOf(screen);
  // Holds palette indexes, not RGB; the picture's first pixel lands at 32 * 720 + 40 = 23080.
  std::vector<std::uint8_t> want(720 * 23 * 18, 0);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x)
      want[(32 + y) * 720 + 40 + x] = frame[y * kPixelWidth + x];
  }
  EXPECT_TRUE(whole.rgb == rgbOf(want));

  // A keystroke: one cell's image, and nothing removed.
  screen.putChar(20, 40, '7', 15, 1);
  std::string keystroke;
  picture.draw(pixelsOf(screen), keystroke);
  EXPECT_EQ(keystroke.find("a=d"), std::string::npos);
  images = readImages(keystroke);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_LT(keystroke.size(), 1024u);

  // However many keystrokes, the terminal keeps a bounded number of images: now and then the
  // whole picture comes anew, the others removed first.
  int wholes = 0;
  // The digit differs from the one before at each step, so no frame equals the last and each draw
  // has a change to send.
  for (int k = 0; k < 500; ++k) {
    screen.putChar(20, 40, static_cast<std::uint8_t>('0' + k % 10), 15, 1);
    std::string bytes;
    picture.draw(pixelsOf(screen), bytes);
    if (bytes.find(kittyDeleteAll()) != std::string::npos) ++wholes;
  }
  EXPECT_GE(wholes, 2);
  EXPECT_LE(wholes, 3);
}

}  // namespace
}  // namespace qa::term
