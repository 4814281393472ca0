// Reads tones back out of captured speaker samples: where the frequency stays put, one tone.
#pragma once

#include <cstdint>
#include <vector>

namespace qa::speaker {

struct HeardTone {
  double hz = 0;
  double millis = 0;
};

// The tones in `samples` (mono, `sampleRate` per second), in order. Frequencies come from the
// zero crossings; a tone ends where the spacing of the crossings jumps or the sound stops.
// Two tones of the same frequency without a pause between them are heard as one.
std::vector<HeardTone> findTones(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace qa::speaker
