/*
 * Turns a screen of colour numbers into PNG bytes and puts bytes on disk. Colours in use are
 * renumbered from 0, the rows packed as those indices, then compressed and wrapped in chunks. A
 * failed compression travels up as an empty string, which writePalettePng turns into false before
 * touching the disk.
 */
#include "palette_png.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace qa::tools {

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
  putBigEndian(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the two are joined first.
  const std::string body = std::string(type, 4) + data;
  png += body;
  putBigEndian(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                     static_cast<uInt>(body.size()))));
}

std::string deflated(const std::string& raw) {
  // The bound is the room for the worst case; compress2 then lowers packedSize to the bytes it
  // really wrote.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);
  return packed;
}

}  // namespace

std::string palettePng(const ScreenPixels& colors) {
  std::array<bool, kPalette.size()> used{};
  for (const std::uint8_t c : colors) used[c & 0x0F] = true;
  std::array<int, kPalette.size()> index{};
  std::string palette;
  int count = 0;
  for (std::size_t c = 0; c < kPalette.size(); ++c) {
    if (!used[c]) continue;
    // Colours 0, 7 and 15 in use become indices 0, 1 and 2. PLTE entries must be added in this
    // same order.
    index[c] = count++;
    palette += static_cast<char>(kPalette[c] >> 16);
    palette += static_cast<char>((kPalette[c] >> 8) & 0xFF);
    palette += static_cast<char>(kPalette[c] & 0xFF);
  }
  // Doubling keeps to depths PNG allows: three colours take 2 bits, five take 4.
  int bits = 1;
  while ((1 << bits) < count) bits *= 2;

  // Each row: no filter, then its pixels packed from the high bits of each byte down.
  std::string raw;
  const int rowBytes = (kPixelWidth * bits + 7) / 8;
  raw.reserve(static_cast<std::size_t>(rowBytes + 1) * kPixelHeight);
  for (int y = 0; y < kPixelHeight; ++y) {
    raw += '\0';
    unsigned byte = 0;
    int filled = 0;
    for (int x = 0; x < kPixelWidth; ++x) {
      // At 2 bits, indices 2, 0, 1, 1 make the byte 0x85.
      byte = (byte << bits) | static_cast<unsigned>(index[colors[y * kPixelWidth + x] & 0x0F]);
      filled += bits;
      if (filled == 8) {
        raw += static_cast<char>(byte);
        byte = 0;
        filled = 0;
      }
    }
    if (filled != 0) raw += static_cast<char>(byte << (8 - filled));
  }
  const std::string packed = deflated(raw);
  if (packed.empty()) return {};

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, kPixelWidth);
  putBigEndian(header, kPixelHeight);
  header += static_cast<char>(bits);
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  header += std::string("\x03\x00\x00\x00", 4);  // palette, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "PLTE", palette);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path fresh = path;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing shows a failed write while the old file at `path` is still untouched.
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(fresh, path, error);
  return !error;
}

bool writePalettePng(const std::filesystem::path& path, const ScreenPixels& colors) {
  const std::string png = palettePng(colors);
  return !png.empty() && writeWhole(path, png);
}

}  // namespace qa::tools
