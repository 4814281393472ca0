// The speaker's samples, and the tone finder that the disk-capture test relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontends/speaker/square_wave.h"
#include "frontends/window/tests/tone_analysis.h"

namespace qa::speaker {
namespace {

TEST(SquareWave, LastsItsLengthAndRampsAtBothEdges) {
  // One tick, ten ticks and half a tick of the PC clock.
  for (const std::int64_t micros : {54945, 549451, 27473}) {
    const auto s = squareWave(1250, micros);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(
                            std::llround(static_cast<double>(micros) * 1e-6 * kSampleRate)));
    ASSERT_GT(s.size(), 200u);
    // Starts and ends at rest and reaches full level only after the ramp.
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    EXPECT_LT(std::abs(s[10]), kAmplitude / 4);
    const auto middle = s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2);
    const auto [lo, hi] = std::minmax_element(middle - 100, middle + 100);
    EXPECT_EQ(*hi, kAmplitude);
    EXPECT_EQ(*lo, -kAmplitude);
  }
}

TEST(SquareWave, NothingToPlayIsSilence) {
  EXPECT_TRUE(squareWave(1000, 0).empty());
  EXPECT_TRUE(squareWave(1000, -3).empty());
  const auto rest = squareWave(0, 109890);
  EXPECT_EQ(rest.size(), samplesForMicros(109890));
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::int16_t v) { return v == 0; }));
}

// A tune's samples are its tones' back to back, a rest among them silent for its length.
TEST(SquareWave, TuneIsItsTonesBackToBack) {
  const Tune tune = {{2500, 54945}, {0, 20000}, {1250, 549451}};
  std::vector<std::int16_t> expected = squareWave(2500, 54945);
  expected.insert(expected.end(), samplesForMicros(20000), 0);
  const auto last = squareWave(1250, 549451);
  expected.insert(expected.end(), last.begin(), last.end());
  EXPECT_EQ(tuneSamples(tune), expected);
  EXPECT_TRUE(tuneSamples({}).empty());
}

struct NamedTune {
  const char* name;
  Tune tune;
};

// The drills' tunes and the buzz, rendered as the speaker queues them, come out of the tone
// finder as the tones that went in.
TEST(ToneFinder, HearsTheDrillsTunesBackToBack) {
  const NamedTune tunes[] = {
      {"addition", {{2500, 54945}, {1250, 549451}, {3250, 549451}, {2450, 549451}}},
      {"subtraction", {{1250, 549451}, {3250, 549451}, {2450, 549451}}},
      {"buzz", {{46, 549451}}},
      {"short and high", {{3250, 27473}, {440, 164835}}},
  };
  for (const auto& named : tunes) {
    SCOPED_TRACE(named.name);
    std::vector<std::int16_t> samples(kSampleRate / 10, 0);
    const auto tune = tuneSamples(named.tune);
    samples.insert(samples.end(), tune.begin(), tune.end());
    samples.insert(samples.end(), kSampleRate / 10, 0);
    const auto heard = findTones(samples, kSampleRate);
    ASSERT_EQ(heard.size(), named.tune.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const double hz = named.tune[i].hz;
      const double millis = static_cast<double>(named.tune[i].micros) / 1000.0;
      EXPECT_NEAR(heard[i].hz, hz, 0.01 * hz) << i;
      // Within 3% and a millisecond.
      EXPECT_NEAR(heard[i].millis, millis, 0.03 * millis + 1.1) << i;
    }
  }
}

TEST(ToneFinder, APauseSeparatesTwoEqualTones) {
  std::vector<std::int16_t> samples = squareWave(1000, 274725);
  samples.insert(samples.end(), kSampleRate / 5, 0);
  const auto again = squareWave(1000, 274725);
  samples.insert(samples.end(), again.begin(), again.end());
  const auto heard = findTones(samples, kSampleRate);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[1].millis, 274.7, 5.5);
  EXPECT_TRUE(findTones(std::vector<std::int16_t>(kSampleRate, 0), kSampleRate).empty());
}

}  // namespace
}  // namespace qa::speaker
