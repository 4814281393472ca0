// Prints the tones in a capture of SDL's disk audio driver, one "hz milliseconds" line each.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontends/speaker/square_wave.h"
#include "frontends/window/tests/tone_analysis.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tone_report CAPTURE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tone_report: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // The speaker opens the device as mono 16-bit samples of this machine's byte order.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i])) |
        static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
  }
  for (const auto& tone : qa::speaker::findTones(samples, qa::speaker::kSampleRate)) {
    std::printf("%.1f %.1f\n", tone.hz, tone.millis);
  }
  return 0;
}
